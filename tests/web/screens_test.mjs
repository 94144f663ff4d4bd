// SPDX-License-Identifier: MIT
// The page on every screen, in headless Chromium: the windows inside the
// viewport at desktop, tablet and phone sizes and after a resize in mid-story;
// play of the demo to an ending by taps alone on a phone; the reader's
// control (☰) and the wheel to the backlog; what the page offers once the
// story has ended; and the choice window's guard against a press meant for
// the page before it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from './site_server.mjs';
import { launch } from './browser.mjs';

const cli = process.env.TSUZURI_CLI;
const demo = process.env.TSUZURI_DEMO;
const scratch = mkdtempSync(join(tmpdir(), 'tsuzuri-screens-'));
const sites = new Map();
let browser;

function exportSite(story, name) {
  const site = join(scratch, `${name}-site`);
  const made = spawnSync(cli, ['export-web', story, '-o', site, '--force'], { encoding: 'utf8' });
  assert.equal(made.status, 0, made.stderr);
  return serve(site);
}

// A story's site from its source (one record a line), exported once.
async function siteOf(name, source) {
  if (!sites.has(name)) {
    const dir = join(scratch, name);
    mkdirSync(dir, { recursive: true });
    writeFileSync(join(scratch, `${name}.src`), source);
    execFileSync(cli, ['pack', join(scratch, `${name}.src`), '-o', join(dir, 'msg.txt')]);
    sites.set(name, await exportSite(dir, name));
  }
  return sites.get(name);
}

before(async () => {
  browser = await launch();
  sites.set('demo', await exportSite(demo, 'demo'));
});

after(async () => {
  await browser?.close();
  for (const server of sites.values()) await server.close();
  rmSync(scratch, { recursive: true, force: true });
});

async function open(server, { query = 'guard=0', init, ...options } = {}) {
  const context = await browser.newContext(options);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${server.url}/?${query}`);
  await ready(page);
  await page.evaluate(() => document.fonts.ready);
  return { page, context, errors };
}

const ready = (page) => page.waitForFunction(
  () => window.tsuzuri && (window.tsuzuri.waiting || window.tsuzuri.status !== null),
  null, { timeout: 30000 });

// What of the windows is outside the viewport or covered: each shown window's
// box, and ▼ and 決定 where they show, which must also be what a tap there hits.
const misplaced = (page) => page.evaluate(() => {
  const wrong = [];
  const shown = (e) => e && !e.hidden && !e.closest('[hidden]') && e.getClientRects().length;
  for (const id of ['Form1', 'SelectForm', 'NextPage', 'Command1', 'SelectF']) {
    const e = document.getElementById(id);
    if (!shown(e)) continue;
    const r = e.getBoundingClientRect();
    if (r.left < 0 || r.top < 0 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5) {
      wrong.push(`${id} at ${r.left},${r.top}..${r.right},${r.bottom} in ${innerWidth}×${innerHeight}`);
    }
    if (id === 'NextPage' || id === 'Command1') {
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      if (hit !== e && !e.contains(hit)) wrong.push(`${id} is covered by ${hit?.id || hit?.tagName}`);
    }
  }
  return wrong;
});

const choiceShown = (page) => page.isVisible('#SelectForm');

// Turns pages with Space until a choice shows (checking each page on the way).
async function toChoice(page, check) {
  for (let step = 0; step < 50 && !(await choiceShown(page)); ++step) {
    await check();
    await page.keyboard.press('Space');
    await ready(page);
  }
  assert.ok(await choiceShown(page), 'a choice showed');
}

const kViewports = [[1920, 1080], [800, 600], [390, 844], [844, 390]];

for (const [width, height] of kViewports) {
  test(`at ${width}×${height} the windows, ▼ and 決定 are inside the viewport`, async () => {
    const { page, context, errors } = await open(sites.get('demo'), { viewport: { width, height } });
    try {
      const check = async () => assert.deepEqual(await misplaced(page), []);
      await toChoice(page, check);
      await check();
      assert.ok(await page.isVisible('#Command1'));
      // Past the choice, the main window again.
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.getElementById('SelectForm').hidden);
      await ready(page);
      await check();
      assert.ok(await page.isVisible('#NextPage'));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

test('a resize from 1920×1080 to 800×600 in mid-story brings the windows inside', async () => {
  const { page, context, errors } = await open(sites.get('demo'),
                                               { viewport: { width: 1920, height: 1080 } });
  try {
    await page.keyboard.press('Space');
    await ready(page);
    const zoomOf = () => page.evaluate(() => getComputedStyle(document.documentElement)
      .getPropertyValue('--z').trim());
    assert.equal(await zoomOf(), '2');
    await page.setViewportSize({ width: 800, height: 600 });
    await page.waitForFunction(() => getComputedStyle(document.documentElement)
      .getPropertyValue('--z').trim() === '1');
    const check = async () => assert.deepEqual(await misplaced(page), []);
    await check();
    await toChoice(page, check);
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForFunction(() => document.body.classList.contains('stacked'));
    await check();
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// At each choice, the entry with the next wanted words if offered, else the first.
const kWanted = ['物語をはじめる', '港の食堂に入る', '灯台のことを尋ねる', 'ただの旅人です',
                 '鍵を持って灯台へ戻る'];

test('on a touch-only phone the demo plays to an ending by taps, and plays again', async () => {
  const { page, context, errors } = await open(sites.get('demo'), {
    viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3,
  });
  try {
    let wanted = 0;
    let shot = false;
    for (let step = 0; step < 300; ++step) {
      await ready(page);
      if (await page.evaluate(() => window.tsuzuri.status !== null)) break;
      assert.deepEqual(await misplaced(page), []);
      if (!(await choiceShown(page))) {
        await page.tap(step % 2 ? '#MSG' : '#NextPage');
        continue;
      }
      if (!shot) {
        shot = true;
        await page.screenshot({ path: join(process.env.TSUZURI_SHOTS || scratch, 'phone-choice.png') });
      }
      const items = await page.$$eval('#SelectF-list li', (lis) => lis.map((li) => li.textContent));
      let pick = items.findIndex((item) => item.includes(kWanted[wanted]));
      if (pick >= 0) ++wanted; else pick = 0;
      if (await page.isHidden('#SelectF-list')) await page.tap('#SelectF');
      await page.tap(`#SelectF-${pick}`);
      const from = await page.evaluate(() => window.tsuzuri.events.length);
      await page.tap('#Command1');
      await page.waitForFunction((n) => window.tsuzuri.events.length > n, from);
    }
    const exit = await page.evaluate(() => window.tsuzuri.done);
    assert.match(exit, /"ev":"exit".*"why":"end"/);
    assert.equal(wanted, kWanted.length, 'every wanted entry was offered on the way');
    assert.ok(await page.isVisible('#Ending'), 'the page says the story has ended');
    await page.screenshot({ path: join(process.env.TSUZURI_SHOTS || scratch, 'phone-ending.png') });
    await page.tap('#Ending-again');
    await page.waitForFunction(() => window.tsuzuri?.status === null && window.tsuzuri?.shown);
    assert.equal(await page.isVisible('#Ending'), false);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

const kPages = '一\\P二\\P三\n';

test('☰ and the wheel turned up open the backlog; ☰ lists only what works', async () => {
  const { page, context, errors } = await open(await siteOf('pages', kPages),
                                               { hasTouch: true, viewport: { width: 390, height: 844 } });
  try {
    await page.tap('#NextPage');
    await ready(page);
    await page.tap('#MenuButton');
    const shown = await page.$$eval('#Menu li', (lis) => lis.filter((li) => !li.hidden)
      .map((li) => li.id));
    assert.deepEqual(shown, ['Menu-backlog', 'Menu-back', 'Menu-save', 'Menu-settings', 'Menu-skip',
                             'Menu-auto', 'Menu-restart']);
    await page.tap('#Menu-backlog');
    const seen = await page.$$eval('#Backlog p', (ps) => ps.map((p) => p.textContent));
    // The page grew by a line: it is one page of the backlog, as it stands now.
    assert.deepEqual([seen.length, seen.at(-1)], [1, await page.textContent('#MSG')]);
    assert.equal(await page.isVisible('#Menu'), false, 'the menu closes');
    const from = await page.evaluate(() => window.tsuzuri.events.length);
    await page.tap('#Backlog');
    assert.equal(await page.isVisible('#Backlog'), false, 'a tap closes the backlog');
    assert.equal(await page.evaluate(() => window.tsuzuri.events.length), from,
                 'and turns no page');
    const msg = await page.locator('#MSG').boundingBox();
    await page.mouse.move(msg.x + 10, msg.y + 10);
    await page.mouse.wheel(0, -120);
    await page.waitForSelector('#Backlog', { state: 'visible' });
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// [what, story, the steps that end it]
const kEndings = [
  ['at the story\'s end', 'end', '一\\P二\\E\n', async (page) => {
    await page.keyboard.press('Space');
    await ready(page);
    await page.keyboard.press('Space');
  }],
  ['after ×', 'close', '一\\P二\n', (page) => page.click('#Form1 .closebox')],
  ['after × with a choice waiting', 'close-choice', '一\\P\\?%a,%b@(A)@(B)@\n', async (page) => {
    await page.keyboard.press('Space');
    await page.waitForSelector('#SelectForm', { state: 'visible' });
    await page.click('#Form1 .closebox');
  }],
];

for (const [what, name, source, finish] of kEndings) {
  test(`${what} the page says the story has ended and offers to play again`, async () => {
    const { page, context, errors } = await open(await siteOf(name, source));
    try {
      await finish(page);
      await page.evaluate(() => window.tsuzuri.done);
      // A key pressed after the end, as if to turn one more page, starts nothing.
      await page.keyboard.press('Space');
      await page.keyboard.press('Enter');
      assert.ok(await page.isVisible('#Ending'));
      assert.equal(await page.textContent('#Ending-text'), '物語は終わりました。');
      assert.ok(await page.isVisible('#Ending-continue'), 'the autosave of the last stop is there');
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'Ending');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'Ending-again');
      await page.keyboard.press('Enter');
      // Play again reloads the page: until the new one starts there is no window.tsuzuri.
      await page.waitForFunction(() => window.tsuzuri?.status === null && window.tsuzuri?.shown);
      assert.equal(await page.textContent('#MSG'), '一');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

// Entry 2 is hidden: the list holds (1) and (3). The choice opens with the page.
const kChoiceStory = '\\?%北へ進む,AA?1%小屋に入る,%引き返す@(北の道を進んだ。\\#2)' +
                     '@(小屋の扉を開けた。\\#2)@(森を出た。\\#2)@続きの文\n森の外。\\P道は続く。\n';

// A clock the test moves: the guard's time, and only that, is the test's.
const kFakeClock = () => { window.fakeNow = 0; window.tsuzuriClock = () => window.fakeNow; };
const setClock = (page, ms) => page.evaluate((t) => { window.fakeNow = t; }, ms);

// [what, the input tried inside the guard, the same input after it]
const kGuardCases = [
  ['Enter in the list', (p) => p.keyboard.press('Enter')],
  ['a click on 決定', (p) => p.click('#Command1')],
  ['a tap on 決定', (p) => p.tap('#Command1')],
  ['a double-click in the window', (p) => p.dblclick('#Label1')],
];

for (const [what, input] of kGuardCases) {
  test(`choice guard: ${what} decides nothing just after the window shows, then decides`, async () => {
    const { page, context, errors } = await open(await siteOf('choice', kChoiceStory), {
      query: '', init: kFakeClock, hasTouch: true,
    });
    try {
      await page.waitForSelector('#SelectForm', { state: 'visible' });
      await page.keyboard.press('ArrowDown');
      const from = await page.evaluate(() => window.tsuzuri.events.length);
      await setClock(page, 399);
      await input(page);
      // A page turn after it shows whether it decided: one decision, one page.
      await setClock(page, 400);
      await input(page);
      await page.waitForFunction(() => document.getElementById('SelectForm').hidden);
      await ready(page);
      const pages = await page.evaluate((n) => window.tsuzuri.events.slice(n)
        .filter((e) => e.startsWith('{"ev":"refresh"')).map((e) => JSON.parse(e).page), from);
      assert.deepEqual(pages, ['北の道を進んだ。森の外。']);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}
