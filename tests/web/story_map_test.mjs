// SPDX-License-Identifier: MIT
// The story map page (tsuzuri-cli graph --html) in headless Chromium: search
// by record, name and text; the findings list and the search hits centre the
// map on their record's box; zoom by button and wheel, pan by drag; and a
// page that says nothing on the console.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch } from './browser.mjs';

const cli = process.env.TSUZURI_CLI;
const scratch = mkdtempSync(join(tmpdir(), 'tsuzuri-map-'));
let browser;
let mapFile;

// Records 1-5: a choice of five ways with a jump past the end (an error), a
// named cave that loops on itself, a village, a river, and a record nothing
// reaches (a warning).
const source = [
  '森の入口。\\P\\?%洞窟へ,%村へ,%川へ,%山へ,%戻る@(\\#{@cave})@(\\#{@village})@(\\#4)@(\\#9)@(\\#1)@',
  '@cave',
  '洞窟は暗い。\\P\\?%奥へ,%出る@(\\#{@cave})@(\\#{@village})@',
  '@village',
  '村に着いた。\\E',
  '川の音がする。\\E',
  '誰も来ない。\\E',
  '{end}',
  '',
].join('\n');

before(async () => {
  writeFileSync(join(scratch, 'story.src'), source);
  mapFile = join(scratch, 'map.html');
  execFileSync(cli, ['graph', scratch, '--html', mapFile], { stdio: ['ignore', 'ignore', 'pipe'] });
  browser = await launch();
});

after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

async function openMap() {
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  await page.goto(`file://${mapFile}`);
  await page.waitForFunction(() => window.storyMap?.ready === true);
  return { page, context, problems };
}

// The records the hits list shows, and the boxes marked, after typing query.
async function searchFor(page, query) {
  await page.fill('#search', query);
  return page.evaluate(() => ({
    listed: Array.from(document.querySelectorAll('#hits a'), (a) => Number(a.dataset.record)),
    marked: Array.from(document.querySelectorAll('.node.hit'), (g) => Number(g.id.slice(1))).sort(),
    found: document.getElementById('found').textContent,
  }));
}

// How far a record's box lies from the middle of the map, in screen pixels.
function offCentre(page, record) {
  return page.evaluate((n) => {
    const box = document.getElementById(`n${n}`).querySelector('rect').getBoundingClientRect();
    const map = document.getElementById('map').getBoundingClientRect();
    return Math.hypot(box.x + box.width / 2 - (map.x + map.width / 2),
                      box.y + box.height / 2 - (map.y + map.height / 2));
  }, record);
}

test('search finds records by number, name and text', async () => {
  const { page, context, problems } = await openMap();
  const cases = [
    { query: '3', records: [3], found: '1 found' },
    { query: '#4', records: [4], found: '1 found' },
    { query: '@cave', records: [2], found: '1 found' },
    { query: 'VILLAGE', records: [3], found: '1 found' },
    { query: '洞窟', records: [1, 2], found: '2 found' },
    { query: 'の', records: [1, 4], found: '2 found' },
    { query: '\\E', records: [3, 4, 5], found: '3 found' },
    { query: 'どこにもない', records: [], found: 'nothing found' },
    { query: '99', records: [], found: 'nothing found' },
    { query: '  ', records: [], found: '' },
  ];
  for (const c of cases) {
    const got = await searchFor(page, c.query);
    assert.deepEqual(got.listed.slice().sort(), c.records, `listed for ${JSON.stringify(c.query)}`);
    assert.deepEqual(got.marked, c.records, `marked for ${JSON.stringify(c.query)}`);
    assert.equal(got.found, c.found, `said for ${JSON.stringify(c.query)}`);
  }
  // Enter goes to the first hit.
  await page.fill('#search', '川の');
  await page.press('#search', 'Enter');
  assert.deepEqual(await page.$$eval('.node.focus', (g) => g.map((x) => x.id)), ['n4']);
  assert.ok(await offCentre(page, 4) < 2);
  assert.deepEqual(problems, []);
  await context.close();
});

test('findings and hits jump to their record on the map', async () => {
  const { page, context, problems } = await openMap();
  const findings = await page.$$eval('#findings li', (items) => items.map((li) => li.textContent));
  assert.ok(findings.some((f) => f.includes('[jump-past-end]')), findings.join('\n'));
  // Every finding names its source line and links to it, beside the page.
  for (const href of await page.$$eval('#findings a.src', (a) => a.map((x) => x.getAttribute('href')))) {
    assert.equal(href, 'story.src');
  }
  const cases = [
    { list: '#findings', text: 'record 5' },
    { list: '#findings', text: 'record 1' },
    { list: '#hits', text: '4: 川の音がする。', query: '川' },
  ];
  for (const c of cases) {
    if (c.query) await page.fill('#search', c.query);
    const link = page.locator(`${c.list} a[data-record]`, { hasText: c.text }).first();
    const record = Number(await link.getAttribute('data-record'));
    await page.evaluate(() => window.storyMap.focusRecord(1) && window.scrollTo(0, 0));
    await link.click();
    const focused = await page.$$eval('.node.focus', (g) => g.map((x) => x.id));
    assert.deepEqual(focused, [`n${record}`], c.text);
    assert.ok(await offCentre(page, record) < 2, `${c.text} is centred`);
    // The map, not the record's section, is what the click shows.
    assert.ok(await page.evaluate(() => {
      const r = document.getElementById('map').getBoundingClientRect();
      return r.top < window.innerHeight && r.bottom > 0;
    }), `${c.text}: the map is in view`);
  }
  assert.deepEqual(problems, []);
  await context.close();
});

test('the map zooms by button and wheel, and pans by drag', async () => {
  const { page, context, problems } = await openMap();
  const view = () => page.evaluate(() => window.storyMap.view());
  const start = await view();
  await page.click('#zoom-in');
  const zoomed = await view();
  assert.ok(zoomed.scale > start.scale, 'zoom in');
  assert.equal(await page.textContent('#zoom-level'), `${Math.round(zoomed.scale * 100)}%`);
  await page.click('#zoom-out');
  await page.click('#zoom-out');
  assert.ok((await view()).scale < start.scale, 'zoom out');
  const map = await page.locator('#map').boundingBox();
  await page.mouse.move(map.x + map.width / 2, map.y + map.height / 2);
  const before = await view();
  await page.mouse.wheel(0, -200);
  await page.waitForFunction((s) => window.storyMap.view().scale > s, before.scale);
  // The point under the pointer stays under it.
  const after = await view();
  const under = (v) => v.x + map.width / 2 / v.scale;
  assert.ok(Math.abs(under(after) - under(before)) < 1, `${under(after)} vs ${under(before)}`);
  // A drag moves the view with the pointer and does not follow the link it ends on.
  const hash = await page.evaluate(() => location.hash);
  await page.mouse.move(map.x + 40, map.y + 40);
  await page.mouse.down();
  await page.mouse.move(map.x + 140, map.y + 90, { steps: 5 });
  await page.mouse.up();
  const dragged = await view();
  assert.ok(Math.abs((after.x - dragged.x) * after.scale - 100) < 1, 'dragged across');
  assert.ok(Math.abs((after.y - dragged.y) * after.scale - 50) < 1, 'dragged down');
  assert.equal(await page.evaluate(() => location.hash), hash);
  await page.click('#zoom-fit');
  const fitted = await view();
  assert.deepEqual([fitted.x, fitted.y], [0, 0]);
  assert.deepEqual(problems, []);
  await context.close();
});

test('a map of thousands of records draws what is in view and reaches every record', async () => {
  const dir = join(scratch, 'large');
  const lines = [];
  // Every fifth record shows a picture that is not there: a finding each.
  for (let n = 1; n < 3000; ++n) {
    const picture = n % 5 === 0 ? `\\/lost${n}.bmp/` : '';
    lines.push(`${picture}場面${n}\\P\\?%先へ,%戻る@(\\#${n + 1})@(\\#${Math.max(1, n - 3)})@`);
  }
  lines.push('@last', '最後の場面\\E', '{end}', '');
  execFileSync('mkdir', ['-p', dir]);
  writeFileSync(join(dir, 'story.src'), lines.join('\n'));
  const file = join(dir, 'map.html');
  execFileSync(cli, ['graph', dir, '--html', file], { stdio: ['ignore', 'ignore', 'pipe'] });
  const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  await page.goto(`file://${file}`);
  await page.waitForFunction(() => window.storyMap?.ready === true);
  assert.match(await page.textContent('#summary'), /^3000 records, /);
  const drawn = await page.evaluate(() => window.storyMap.drawn());
  assert.ok(drawn > 0 && drawn < 200, `${drawn} pieces drawn`);
  const cases = [
    { query: '@last', record: 3000 },
    { query: '2500', record: 2500 },
    { query: '場面1999', record: 1999 },
  ];
  for (const c of cases) {
    await page.fill('#search', c.query);
    await page.press('#search', 'Enter');
    await page.waitForFunction((n) => document.querySelector(`#n${n}.focus`) !== null, c.record);
    assert.ok(await offCentre(page, c.record) < 2, `${c.query} is centred`);
    assert.match(await page.textContent('#details h3'), new RegExp(`^Record ${c.record}\\b`));
  }
  // The way on in the record's details goes to the next record on the map.
  await page.click('#details ul a[href="#r2000"]');
  await page.waitForFunction(() => document.querySelector('#n2000.focus') !== null);
  assert.match(await page.textContent('#details h3'), /^Record 2000\b/);
  // Its findings are listed a few hundred at a time.
  const listed = () => page.$$eval('#findings li', (li) => li.length);
  assert.equal(await listed(), 200);
  const more = await page.textContent('#more-findings');
  assert.match(more, /^200 more of \d+$/);
  await page.click('#more-findings');
  assert.equal(await listed(), 400);
  const last = page.locator('#findings li a[data-record]').last();
  const record = Number(await last.getAttribute('data-record'));
  await last.click();
  await page.waitForFunction((n) => document.querySelector(`#n${n}.focus`) !== null, record);
  assert.ok(await offCentre(page, record) < 2, `record ${record} is centred`);
  await page.click('#zoom-fit');
  await page.waitForFunction(() => window.storyMap.drawn() > 2000);
  assert.deepEqual(problems, []);
  await context.close();
});
