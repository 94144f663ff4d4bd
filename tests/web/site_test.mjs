// SPDX-License-Identifier: MIT
// The demo's exported site in headless Chromium, for its weight: the cut
// SoundFont renders exactly what the whole font renders, the re-encoded
// pictures decode to the original's pixels, the compressed copies hold the
// files, a loading bar shows until the player is in, and after a first visit
// the story plays offline.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join } from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { serve } from './site_server.mjs';
import { launch } from './browser.mjs';

const cli = process.env.TSUZURI_CLI;
const demo = process.env.TSUZURI_DEMO;
const wholeFont = process.env.TSUZURI_SOUNDFONT_FILE || '/usr/share/sounds/sf2/TimGM6mb.sf2';
const scratch = mkdtempSync(join(tmpdir(), 'tsuzuri-site-'));
const site = join(scratch, 'site');
let browser;
let server;

before(async () => {
  const made = spawnSync(cli, ['export-web', demo, '-o', site, '--soundfont', wholeFont],
                         { encoding: 'utf8' });
  assert.equal(made.status, 0, made.stderr);
  writeFileSync(join(scratch, 'play.txt'), 'choose "物語をはじめる"\nnext\nnext\nnext\n');
  server = await serve(site, { '/whole/': dirname(wholeFont), '/original/': demo,
                               '/scratch/': scratch });
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

async function openSite(context, query = '') {
  const page = await context.newPage();
  await page.goto(`${server.url}/${query}`);
  await page.waitForFunction(() => window.tsuzuri.shown !== undefined, null, { timeout: 60000 });
  return page;
}

test('the cut SoundFont renders every piece exactly as the whole font', async () => {
  const cut = JSON.parse(readFileSync(join(site, 'site.json'), 'utf8')).soundfont;
  assert.ok(statSync(join(site, cut)).size < statSync(wholeFont).size / 4);
  const context = await browser.newContext();
  const page = await openSite(context);
  for (const piece of ['theme.mid', 'night.mid']) {
    const same = await page.evaluate(async ({ cutUrl, wholeUrl, pieceUrl }) => {
      if (typeof JSSynth === 'undefined') {
        for (const src of ['libfluidsynth-2.4.6.js', 'js-synthesizer.min.js']) {
          await new Promise((resolve, reject) => {
            const s = Object.assign(document.createElement('script'), { src, onload: resolve, onerror: reject });
            document.head.append(s);
          });
        }
      }
      await JSSynth.waitForReady();
      const smf = await (await fetch(pieceUrl)).arrayBuffer();
      const render = async (url) => {
        const synth = new JSSynth.Synthesizer();
        synth.init(44100);
        await synth.loadSFont(await (await fetch(url)).arrayBuffer());
        await synth.addSMFDataToPlayer(smf.slice(0));
        await synth.playPlayer();
        const out = [];
        const left = new Float32Array(1024);
        const right = new Float32Array(1024);
        for (let i = 0; i < 44100 * 4 / 1024; ++i) {
          synth.render([left, right]);
          out.push(...left, ...right);
        }
        synth.close();
        return out;
      };
      const a = await render(cutUrl);
      const b = await render(wholeUrl);
      const loud = b.some((v) => Math.abs(v) > 0.01);
      return { loud, equal: a.length === b.length && a.every((v, i) => v === b[i]) };
    }, { cutUrl: cut, wholeUrl: `/whole/${basename(wholeFont)}`, pieceUrl: `story/${piece}` });
    assert.ok(same.loud, `${piece} is silent: the comparison would tell nothing`);
    assert.ok(same.equal, `${piece} renders otherwise through the cut`);
  }
  await context.close();
});

test('re-encoded pictures decode to exactly the original pixels', async () => {
  const context = await browser.newContext();
  const page = await openSite(context);
  for (const name of ['title.bmp', 'harbor.bmp', 'tower.bmp', 'diner.bmp', 'lamp.png']) {
    const exported = readFileSync(join(site, 'story', name));
    assert.ok(exported.length < statSync(join(demo, name)).size, `${name} is no smaller`);
    assert.equal(exported.subarray(1, 4).toString(), 'PNG', `${name} is not a PNG`);
    const result = await page.evaluate(async (urls) => {
      const pixels = async (url) => {
        const bitmap = await createImageBitmap(await (await fetch(url)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const g = canvas.getContext('2d');
        g.drawImage(bitmap, 0, 0);
        return { w: bitmap.width, h: bitmap.height,
                 data: Array.from(g.getImageData(0, 0, bitmap.width, bitmap.height).data) };
      };
      const [a, b] = await Promise.all(urls.map(pixels));
      return { size: [a.w, a.h, b.w, b.h], equal: a.data.every((v, i) => v === b.data[i]) && a.data.length === b.data.length };
    }, [`story/${name}`, `/original/${name}`]);
    assert.deepEqual(result.size.slice(0, 2), result.size.slice(2), name);
    assert.ok(result.equal, `${name}: the pixels differ`);
  }
  await context.close();
});

test('each compressed copy holds its file, and the site lists it', () => {
  const listed = JSON.parse(readFileSync(join(site, '.tsuzuri-site.json'), 'utf8'));
  const names = listed.files.map((f) => f.path);
  const copies = names.filter((n) => n.endsWith('.br') || n.endsWith('.gz'));
  for (const big of ['tsuzuri_web.wasm', 'tsuzuri_web.js', 'libfluidsynth-2.4.6.js']) {
    assert.ok(copies.includes(`${big}.br`) && copies.includes(`${big}.gz`), big);
  }
  for (const copy of copies) {
    const file = readFileSync(join(site, copy.slice(0, -3)));
    const unpack = copy.endsWith('.br') ? brotliDecompressSync : gunzipSync;
    assert.ok(unpack(readFileSync(join(site, copy))).equals(file), copy);
  }
});

test("the page's own scripts come as one file, each source once, in index.html's order, and its stylesheet inside it", () => {
  const sources = new URL('../../src/web/page/', import.meta.url);
  const named = (html) => [...html.matchAll(/<script src="([^"]+)"><\/script>/g)].map((m) => m[1]);
  const own = named(readFileSync(new URL('index.html', sources), 'utf8')).filter((n) => n !== 'tsuzuri_web.js');
  assert.deepEqual(named(readFileSync(join(site, 'index.html'), 'utf8')), ['tsuzuri_web.js', 'page_scripts.js']);
  const joined = readFileSync(join(site, 'page_scripts.js'), 'utf8');
  let at = 0;
  for (const name of own) {
    assert.ok(!existsSync(join(site, name)), `${name} is shipped beside the joined file`);
    const found = joined.indexOf(readFileSync(new URL(name, sources), 'utf8'), at);
    assert.ok(found >= at, `${name} is not in page_scripts.js after the scripts before it`);
    at = found + 1;
  }
  const html = readFileSync(join(site, 'index.html'), 'utf8');
  assert.ok(html.includes(readFileSync(new URL('style.css', sources), 'utf8')), 'the stylesheet is not in index.html');
  assert.ok(!existsSync(join(site, 'style.css')) && !html.includes('href="style.css"'), 'style.css is still asked for');
});

test('a loading bar shows while the player loads', async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.route('**/tsuzuri_web.wasm', async (route) => { await held; await route.continue(); });
  await page.goto(`${server.url}/`);
  await page.waitForFunction(() => document.getElementById('loading-bar')?.value >= 1);
  const bar = await page.evaluate(() => {
    const b = document.getElementById('loading-bar');
    return { visible: b.checkVisibility(), value: b.value, max: b.max };
  });
  assert.ok(bar.visible && bar.value < bar.max, JSON.stringify(bar));
  release();
  await page.waitForFunction(() => window.tsuzuri.shown !== undefined, null, { timeout: 60000 });
  assert.equal(await page.locator('#loading').isVisible(), false);
  await context.close();
});

// A reader's play offline: the first page, ▼, the choice, its first item,
// and the page that follows, each as on the first visit.
async function playFirstPages(page) {
  const msg = () => page.locator('#MSG').textContent();
  const seen = [await msg()];
  await page.locator('#NextPage').click();
  await page.locator('#SelectF').waitFor({ state: 'visible' });
  await page.waitForFunction(() => window.tsuzuri.waiting);
  await page.keyboard.press('1');
  await page.locator('#Command1').click();
  await page.waitForFunction((first) => document.getElementById('MSG').textContent !== first
                             && window.tsuzuri.waiting, seen[0]);
  seen.push(await msg());
  return seen;
}

test('after a first visit the story plays offline', async () => {
  const context = await browser.newContext();
  // The choice window's guard would take the quick click; it has tests of its own.
  const page = await openSite(context, '?guard=0');
  await page.waitForFunction(() => window.tsuzuri.offline !== undefined);
  assert.equal(await page.evaluate(() => window.tsuzuri.offline), true);
  const online = await playFirstPages(page);
  await context.setOffline(true);
  const said = [];
  page.on('console', (m) => said.push(m.text()));
  await page.reload();
  await page.waitForFunction(() => window.tsuzuri.shown !== undefined || window.tsuzuri.status !== null,
                             null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => window.tsuzuri.status), null, said.join('\n'));
  // The reload goes on from the autosave, where the reader was; はじめから
  // (another reload, offline too) plays the story from its start.
  await page.waitForFunction((t) => document.getElementById('MSG').textContent === t && window.tsuzuri.waiting,
                             online[1]);
  await Promise.all([page.waitForEvent('load'), page.click('#FromBeginning')]);
  await page.waitForFunction(() => window.tsuzuri?.waiting, null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => window.tsuzuri.status), null, said.join('\n'));
  assert.deepEqual(await playFirstPages(page), online);
  assert.match(online[0], /潮騒の灯台/);
  await context.close();
});
