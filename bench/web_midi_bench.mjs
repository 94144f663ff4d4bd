// SPDX-License-Identifier: MIT
// A dense MIDI file in the browser page, for each built page given, side by
// side in one run: a story plays N note pairs all at tick 0 on its first page;
// once the reader's first key has started the music, ▼ is clicked 8 times,
// 250 ms apart, by the mouse (which waits for nothing in the page). Printed:
// the slowest click's latency (from the click's own time stamp to the next
// page on screen), the longest task of the page's thread, and the lines the
// page wrote to the console as warnings or errors.
//   node bench/web_midi_bench.mjs CLI NAME=PAGE_DIR...   (PAIRS="1000 12500" by default)
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch } from '../tests/web/browser.mjs';
import { serve } from '../tests/web/site_server.mjs';
import { clickLatency } from '../tests/web/click_latency.mjs';

const [cli, ...pages] = process.argv.slice(2);
const pairsList = (process.env.PAIRS || '1000 12500').split(/\s+/).filter(Boolean).map(Number);
const work = mkdtempSync(join(tmpdir(), 'tsuzuri-midi-bench-'));

function denseMidi(pairs) {
  const events = [];
  for (let i = 0; i < pairs; ++i) events.push(0, 0x90, 36 + (i % 60), 100, 0, 0x80, 36 + (i % 60), 0);
  events.push(0, 0xff, 0x2f, 0);
  const size = Buffer.alloc(4);
  size.writeUInt32BE(events.length);
  // Format 0, one track, 96 ticks a quarter note.
  const header = Buffer.from([0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 0, 96]);
  return Buffer.concat([header, Buffer.from('MTrk'), size, Buffer.from(events)]);
}

function storyWith(pairs) {
  const dir = join(work, `dense-${pairs}`);
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'dense.mid'), denseMidi(pairs));
  writeFileSync(`${dir}.src`, `\\MPdense.mid/${'頁\\P'.repeat(10)}終\n`);
  execFileSync(cli, ['pack', `${dir}.src`, '-o', join(dir, 'msg.txt')]);
  return dir;
}

async function measure(browser, site) {
  const server = await serve(site);
  const page = await browser.newPage();
  let said = 0;
  page.on('console', (m) => { if (m.type() === 'warning' || m.type() === 'error') ++said; });
  try {
    await page.goto(server.url);
    await page.waitForFunction(() => window.tsuzuri.waiting, null, { timeout: 60000 });
    const probe = await clickLatency(
      page, (p) => p.waitForFunction(() => window.tsuzuri.waiting, null, { timeout: 300000 }));
    return { slowest: Math.max(...probe.answers), longest: probe.longest, said,
             answered: probe.answers.length };
  } finally {
    await page.close();
    await server.close();
  }
}

const browser = await launch();
try {
  console.log('page pairs file-bytes slowest-click-ms longest-task-ms console-lines clicks-answered');
  for (const pairs of pairsList) {
    const dir = storyWith(pairs);
    for (const named of pages) {
      const [name, pageDir] = [named.slice(0, named.indexOf('=')), named.slice(named.indexOf('=') + 1)];
      const site = join(work, `${name}-${pairs}-site`);
      const made = spawnSync(cli, ['export-web', dir, '-o', site, '--force', '--page', pageDir],
                             { encoding: 'utf8' });
      if (made.status !== 0) throw new Error(made.stderr);
      const m = await measure(browser, site);
      console.log(`${name} ${pairs} ${denseMidi(pairs).length} ${m.slowest.toFixed(0)} ` +
                  `${m.longest.toFixed(0)} ${m.said} ${m.answered}`);
    }
  }
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
