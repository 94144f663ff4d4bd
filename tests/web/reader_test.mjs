// SPDX-License-Identifier: MIT
// The reader's comforts in the page, in headless Chromium: a reload resumes
// where the reader was and はじめから starts over; a slot saved at a choice
// shows that choice again after a reload; a save exported from one browser
// resumes in another, while a damaged, foreign or changed story's save is
// refused in the library's words; the backlog holds each page once; skip
// turns read pages only and stops at the first unread one.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync,
         writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from './site_server.mjs';
import { launch } from './browser.mjs';

const cli = process.env.TSUZURI_CLI;
const demo = process.env.TSUZURI_DEMO;
const scratch = mkdtempSync(join(tmpdir(), 'tsuzuri-reader-'));
const servers = [];
let browser;

function exportSite(story, name) {
  const site = join(scratch, `${name}-site`);
  const made = spawnSync(cli, ['export-web', story, '-o', site, '--force'], { encoding: 'utf8' });
  assert.equal(made.status, 0, made.stderr);
  return site;
}

// A story's folder from its source (one record a line).
function storyOf(name, source) {
  const dir = join(scratch, name);
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(scratch, `${name}.src`), source);
  execFileSync(cli, ['pack', join(scratch, `${name}.src`), '-o', join(dir, 'msg.txt')]);
  return dir;
}

async function served(site) {
  const server = await serve(site);
  servers.push(server);
  return server;
}

// Five pages that grow one line each (a page break does not clear the page),
// then a page of its own after a clear.
const kPages = '一\\P二\\P三\\P四\\P五\\P\\C六\\P\n';
let demoSite;
let pagesSite;
let endSite;

before(async () => {
  browser = await launch();
  demoSite = exportSite(demo, 'demo');
  pagesSite = exportSite(storyOf('pages', kPages), 'pages');
  endSite = exportSite(storyOf('end', '一\\P\\C二\\P\\E\n'), 'end');
});

after(async () => {
  await browser?.close();
  for (const server of servers) await server.close();
  rmSync(scratch, { recursive: true, force: true });
});

const ready = (page) => page.waitForFunction(
  () => window.tsuzuri && (window.tsuzuri.waiting || window.tsuzuri.status !== null),
  null, { timeout: 30000 });

// A page of a fresh browser, or of the given context, at the site.
async function open(server, context = null) {
  context = context || await browser.newContext({ viewport: { width: 390, height: 844 },
                                                  hasTouch: true, acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${server.url}/?guard=0`);
  await ready(page);
  return { page, context, errors };
}

const msg = (page) => page.textContent('#MSG');
const choiceShown = (page) => page.isVisible('#SelectForm');

// One step of the reader's: the page turned, or the choice's first entry taken.
async function step(page) {
  const from = await page.evaluate(() => window.tsuzuri.events.length);
  await page.keyboard.press(await choiceShown(page) ? 'Enter' : 'Space');
  await page.waitForFunction((n) => window.tsuzuri.events.length > n, from);
  await ready(page);
}

async function menu(page, entry) {
  await page.tap('#MenuButton');
  await page.tap(`#Menu-${entry}`);
}

async function note(page, text) {
  await page.waitForFunction((t) => {
    const n = document.getElementById('ReaderNote');
    return n && !n.hidden && n.textContent.includes(t);
  }, text);
}

test('a reload in mid-story shows the same page again; はじめから starts over', async () => {
  const { page, context, errors } = await open(await served(demoSite));
  try {
    const title = await msg(page);
    for (let i = 0; i < 4; ++i) await step(page);
    const here = await msg(page);
    assert.notEqual(here, title);
    await page.reload();
    await ready(page);
    await page.waitForFunction((t) => document.getElementById('MSG').textContent === t, here);
    assert.ok(await page.isVisible('#FromBeginning'), 'はじめから is offered');
    await Promise.all([page.waitForEvent('load'), page.tap('#FromBeginning')]);
    await ready(page);
    await page.waitForFunction((t) => document.getElementById('MSG').textContent === t, title);
    assert.equal(await page.isVisible('#FromBeginning'), false);
    // A tab opened again in the same browser goes on from the same place too.
    await step(page);
    const again = await msg(page);
    await page.close();
    const second = await open(servers.at(-1), context);
    await second.page.waitForFunction((t) => document.getElementById('MSG').textContent === t, again);
    assert.deepEqual([...errors, ...second.errors], []);
  } finally {
    await context.close();
  }
});

test('a slot saved at a choice shows that choice again after a reload', async () => {
  const { page, context, errors } = await open(await served(demoSite));
  try {
    while (!(await choiceShown(page))) await step(page);
    const items = await page.$$eval('#SelectF-list li', (lis) => lis.map((li) => li.textContent));
    await menu(page, 'save');
    await page.waitForSelector('#Slot-slot-1');
    await page.tap('#Slot-slot-1 .slot-save');
    await note(page, 'スロット 1 にセーブしました');
    await page.waitForFunction(() => {
      const img = document.querySelector('#Slot-slot-1 img');
      return img && img.src.startsWith('data:image/png');
    });
    await page.tap('#Slots-close');
    await step(page);  // the choice decided
    await step(page);
    assert.equal(await choiceShown(page), false);
    await page.reload();
    await ready(page);
    await menu(page, 'save');
    await page.tap('#Slot-slot-1 .slot-load');
    await page.waitForSelector('#SelectForm', { state: 'visible' });
    await ready(page);
    assert.deepEqual(await page.$$eval('#SelectF-list li', (lis) => lis.map((li) => li.textContent)),
                     items);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Exports the save at the page reached after `steps` steps; the file's path.
async function exported(server, steps, name) {
  const { page, context } = await open(server);
  try {
    for (let i = 0; i < steps; ++i) await step(page);
    const shown = await msg(page);
    await menu(page, 'save');
    const download = page.waitForEvent('download');
    await page.tap('#Slots-export');
    const file = join(scratch, name);
    await (await download).saveAs(file);
    return { file, shown };
  } finally {
    await context.close();
  }
}

async function imported(server, file) {
  const opened = await open(server);
  await menu(opened.page, 'save');
  await opened.page.setInputFiles('#Slots-file', file);
  return opened;
}

test('an exported save resumes in a fresh browser; a damaged, foreign or changed one is refused', async () => {
  const server = await served(demoSite);
  const good = await exported(server, 4, 'good.json');
  const { page, context, errors } = await imported(server, good.file);
  try {
    await page.waitForFunction((t) => document.getElementById('MSG').textContent === t, good.shown);
    await note(page, 'セーブを読み込みました');
    await page.reload();
    await ready(page);
    await page.waitForFunction((t) => document.getElementById('MSG').textContent === t, good.shown);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }

  const bytes = readFileSync(good.file);
  writeFileSync(join(scratch, 'damaged.json'), bytes.subarray(0, bytes.length >> 1));
  const foreign = await exported(await served(pagesSite), 1, 'foreign.json');
  // The same site with its story changed since the save.
  const changedSite = join(scratch, 'changed-site');
  cpSync(demoSite, changedSite, { recursive: true });
  const changedServer = await served(changedSite);
  const before = await exported(changedServer, 3, 'changed.json');
  copyFileSync(join(pagesSite, 'story', 'msg.txt'), join(changedSite, 'story', 'msg.txt'));
  const kRefused = [
    ['damaged', server, join(scratch, 'damaged.json'), 'セーブファイルが壊れています'],
    ['foreign', server, foreign.file, '別の物語のセーブです'],
    ['changed', changedServer, before.file, '物語のファイルが変わったため、このセーブは使えません'],
  ];
  for (const [why, at, file, says] of kRefused) {
    const refused = await imported(at, file);
    try {
      const first = await msg(refused.page);
      await note(refused.page, says);
      assert.equal(await msg(refused.page), first, `${why}: the page stays`);
      assert.deepEqual(refused.errors, [], why);
    } finally {
      await refused.context.close();
    }
  }
});

test('the backlog shows each page once, as it was last shown', async () => {
  const { page, context, errors } = await open(await served(pagesSite));
  try {
    for (let i = 0; i < 5; ++i) await step(page);
    assert.equal(await msg(page), '六');
    await menu(page, 'backlog');
    await page.waitForSelector('#Backlog', { state: 'visible' });
    const seen = await page.$$eval('#Backlog p', (ps) => ps.map((p) => p.textContent));
    assert.deepEqual(seen, ['一二三四五', '六']);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('skip turns nothing on a fresh browser, and stops at the first unread page', async () => {
  const { page, context, errors } = await open(await served(pagesSite));
  try {
    const first = await msg(page);
    await menu(page, 'skip');
    await page.waitForFunction(() => !document.body.classList.contains('skipping'));
    await ready(page);
    assert.equal(await msg(page), first, 'no page is read yet');
    await step(page);
    await step(page);
    const unread = await msg(page);
    await page.tap('#MenuButton');
    await Promise.all([page.waitForEvent('load'), page.tap('#Menu-restart')]);
    await ready(page);
    await page.waitForFunction((t) => document.getElementById('MSG').textContent === t, first);
    await menu(page, 'skip');
    await page.waitForFunction((t) => document.getElementById('MSG').textContent === t, unread);
    await page.waitForFunction(() => !document.body.classList.contains('skipping'));
    await ready(page);
    assert.equal(await msg(page), unread, 'the skip stopped at the first unread page');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('at the end, "continue from the last save" goes on from the last page; play again starts over', async () => {
  const { page, context, errors } = await open(await served(endSite));
  try {
    await step(page);
    assert.equal(await msg(page), '二');
    await page.keyboard.press('Space');
    await page.evaluate(() => window.tsuzuri.done);
    await Promise.all([page.waitForEvent('load'), page.tap('#Ending-continue')]);
    await ready(page);
    await page.waitForFunction(() => document.getElementById('MSG').textContent === '二');
    await page.keyboard.press('Space');
    await page.evaluate(() => window.tsuzuri.done);
    await Promise.all([page.waitForEvent('load'), page.tap('#Ending-again')]);
    await ready(page);
    assert.equal(await msg(page), '一');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('Backspace and ☰ go back a page, and to the choice before it', async () => {
  const { page, context, errors } = await open(await served(demoSite));
  try {
    const title = await msg(page);
    await step(page);
    assert.ok(await choiceShown(page));
    await step(page);  // entry 1 taken
    const after = await msg(page);
    await step(page);
    await page.keyboard.press('Backspace');
    await page.waitForFunction((t) => document.getElementById('MSG').textContent === t, after);
    await ready(page);
    await menu(page, 'back');
    await page.waitForSelector('#SelectForm', { state: 'visible' });
    await page.keyboard.press('Backspace');
    await page.waitForSelector('#SelectForm', { state: 'hidden' });
    await page.waitForFunction((t) => document.getElementById('MSG').textContent === t, title);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('A turns the pages by itself; the volumes and the skip setting are kept between visits', async () => {
  const server = await served(pagesSite);
  const { page, context, errors } = await open(server);
  try {
    await page.keyboard.press('a');
    await page.waitForFunction(() => document.getElementById('MSG').textContent === '一二');
    await page.keyboard.press('a');
    await menu(page, 'settings');
    await page.fill('#Settings-music', '40');
    await page.dispatchEvent('#Settings-music', 'change');
    await page.check('#Settings-skip');
    await page.tap('#Settings-close');
    await page.keyboard.press(']');  // music up: 50
    await page.reload();
    await ready(page);
    assert.deepEqual(await page.evaluate(() => [
      document.getElementById('Settings-music').value,
      document.getElementById('Settings-skip').checked,
    ]), ['50', true]);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
