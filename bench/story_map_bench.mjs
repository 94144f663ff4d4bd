// SPDX-License-Identifier: MIT
// The browser half of bench/story_map_bench.sh: the median of RUNS loads of a
// story map page in headless Chromium, from navigation to the load event and
// to the map's script ready (where the page has one), and one search.
//   node bench/story_map_bench.mjs RUNS NAME FILE
import { launch } from '../tests/web/browser.mjs';

const [runs, name, file] = process.argv.slice(2);
const median = (a) => a.sort((x, y) => x - y)[Math.floor((a.length - 1) / 2)];
const browser = await launch();
const loaded = [];
const ready = [];
const searched = [];
for (let i = 0; i < Number(runs); ++i) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(`file://${file}`, { waitUntil: 'load', timeout: 120000 });
  const t = await page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    return { load: nav.loadEventEnd, script: window.storyMap ? nav.domContentLoadedEventEnd : NaN };
  });
  loaded.push(t.load);
  ready.push(t.script);
  searched.push(await page.evaluate(() => {
    if (!window.storyMap) return NaN;
    const start = performance.now();
    window.storyMap.search('森');
    return performance.now() - start;
  }));
  await context.close();
}
await browser.close();
const show = (v) => (Number.isNaN(v) ? '   -' : v.toFixed(0).padStart(4));
console.log(`${name.padEnd(8)} Chromium load ${show(median(loaded))} ms (goal <= 1000), ` +
            `script ready ${show(median(ready))} ms, search of every record ${show(median(searched))} ms ` +
            `(medians of ${runs})`);
