// SPDX-License-Identifier: MIT
// The browser half of bench/web_bench.sh: for each site URL given, the
// milliseconds from navigation to the first page shown and to the player's end,
// median of RUNS loads in a running headless Chromium.
//   node bench/web_bench.mjs RUNS NAME=URL...
import { launch } from '../tests/web/browser.mjs';

const [runs, ...sites] = process.argv.slice(2);
const median = (a) => a.sort((x, y) => x - y)[Math.floor((a.length - 1) / 2)];
const browser = await launch();
for (const site of sites) {
  const [name, url] = site.split('=', 2).length === 2 ? [site.slice(0, site.indexOf('=')), site.slice(site.indexOf('=') + 1)] : [site, site];
  const shown = [];
  const done = [];
  for (let i = 0; i < Number(runs); ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.tsuzuri.status !== null || window.tsuzuri.shown !== undefined,
                               null, { timeout: 120000 });
    if (url.includes('actions=')) {
      await page.waitForFunction(() => window.tsuzuri.status !== null, null, { timeout: 120000 });
    }
    const t = await page.evaluate(() => ({ shown: window.tsuzuri.shown, done: window.tsuzuri.ended }));
    shown.push(t.shown ?? NaN);
    done.push(t.done ?? NaN);
    await context.close();
  }
  console.log(`${name} ${median(shown).toFixed(0)} ${median(done).toFixed(0)}`);
}
await browser.close();
