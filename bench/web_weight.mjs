// SPDX-License-Identifier: MIT
// The weight of exported sites and how soon they show their first page, side
// by side in one run, each served as a host serves pre-compressed files, under
// Chromium's network emulation (150 ms latency, 1.6 MB/s down, the cache off):
//   - the site's files: all of them, and those a browser can be sent (each
//     file once, its smallest copy);
//   - the bytes fetched before the first page is shown (transfer sizes);
//   - the first page shown (window.tsuzuri.shown), median of RUNS loads;
//   - the slowest click on ▼ answered while the music plays (no emulation).
// The bare page (bench/web_bare) is timed the same way, with the picture and
// the font subset of the last site given.
//   node bench/web_weight.mjs RUNS NAME=SITE_DIR...
import { copyFileSync, mkdtempSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch } from '../tests/web/browser.mjs';
import { serve } from '../tests/web/site_server.mjs';
import { clickLatency } from '../tests/web/click_latency.mjs';

const [runs, ...sites] = process.argv.slice(2);
const kNetwork = { offline: false, latency: 150, downloadThroughput: 1.6e6, uploadThroughput: 1.6e6 };
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor((a.length - 1) / 2)];

function files(dir) {
  return readdirSync(dir, { recursive: true }).map((f) => join(dir, f))
    .filter((f) => statSync(f).isFile());
}
// [all files, what a browser can be sent]: a file's .br/.gz copy counts as the file.
function weight(dir) {
  const all = files(dir);
  const size = (f) => statSync(f).size;
  const sent = all.filter((f) => !/\.(br|gz)$/.test(f) && !f.endsWith('.tsuzuri-site.json'))
    .map((f) => Math.min(size(f), ...['.br', '.gz'].filter((e) => all.includes(f + e)).map((e) => size(f + e))));
  return [all.reduce((a, f) => a + size(f), 0), sent.reduce((a, b) => a + b, 0)];
}

// One load under the emulation: the time shown and the bytes fetched by then.
async function firstPage(browser, url) {
  const context = await browser.newContext({ serviceWorkers: 'block' });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', kNetwork);
  await page.goto(url);
  await page.waitForFunction(() => window.tsuzuri && window.tsuzuri.shown !== undefined, null,
                             { timeout: 120000 });
  const result = await page.evaluate(() => {
    const shown = window.tsuzuri.shown;
    const entries = [...performance.getEntriesByType('navigation'),
                     ...performance.getEntriesByType('resource')];
    const bytes = entries.filter((e) => e.responseEnd <= shown).reduce((a, e) => a + e.transferSize, 0);
    return { shown, bytes };
  });
  await context.close();
  return result;
}

async function slowestClick(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.tsuzuri.waiting, null, { timeout: 60000 });
  const probe = await clickLatency(
    page, (p) => p.waitForFunction(() => window.tsuzuri.waiting, null, { timeout: 60000 }));
  await page.close();
  return { slowest: Math.max(...probe.answers) };
}

const bare = mkdtempSync(join(tmpdir(), 'tsuzuri-bare-'));
const last = sites[sites.length - 1].split('=').slice(1).join('=');
copyFileSync(join(dirname(fileURLToPath(import.meta.url)), 'web_bare', 'index.html'), join(bare, 'index.html'));
copyFileSync(join(last, 'story', 'title.bmp'), join(bare, 'title.bmp'));
copyFileSync(join(last, 'font', 'gothic-subset.woff2'), join(bare, 'gothic-subset.woff2'));

const browser = await launch();
const rows = [];
for (const [name, dir] of [...sites.map((s) => [s.slice(0, s.indexOf('=')), s.slice(s.indexOf('=') + 1)]),
                           ['bare page', bare]]) {
  const server = await serve(dir, {}, { precompressed: true });
  const loads = [];
  for (let i = 0; i < Number(runs); ++i) loads.push(await firstPage(browser, `${server.url}/`));
  const click = name === 'bare page' ? null : await slowestClick(browser, `${server.url}/`);
  const [all, sent] = weight(dir);
  rows.push({ name, all, sent, bytes: median(loads.map((l) => l.bytes)),
              shown: median(loads.map((l) => l.shown)), click });
  await server.close();
}
await browser.close();
rmSync(bare, { recursive: true, force: true });

const bareShown = rows[rows.length - 1].shown;
console.log(`${'site'.padEnd(12)} ${'all files'.padStart(10)} ${'sent'.padStart(10)} ` +
            `${'before 1st'.padStart(10)} ${'shown ms'.padStart(9)} ${'x bare'.padStart(7)} ${'click ms'.padStart(9)}`);
for (const r of rows) {
  console.log(`${r.name.padEnd(12)} ${String(r.all).padStart(10)} ${String(r.sent).padStart(10)} ` +
              `${String(r.bytes).padStart(10)} ${r.shown.toFixed(0).padStart(9)} ` +
              `${(r.shown / bareShown).toFixed(2).padStart(7)} ` +
              `${(r.click ? r.click.slowest.toFixed(1) : '-').padStart(9)}`);
}
console.log('goals: all files <= 1500000, before 1st <= 700000, shown <= 800 ms and <= 1.5x bare, click <= 50 ms');
