// SPDX-License-Identifier: MIT
// The page in headless Chromium: how it looks at 1x and 2x, keyboard-only play
// of the demo to an ending, music and sound that really sound (with a SoundFont
// of another name too) and the licences beside them, a picture named
// in other letter case on a case-sensitive server, pictures refused in the
// native players' words (a WebP too), music and sound the players refuse, the
// export's refusal of a story with errors, the reader's keys, clicks and wheel,
// and a dense MIDI file that must not hold up the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from './site_server.mjs';
import { clickLatency } from './click_latency.mjs';
import { launch } from './browser.mjs';

const cli = process.env.TSUZURI_CLI;
const demo = process.env.TSUZURI_DEMO;
const scratch = mkdtempSync(join(tmpdir(), 'tsuzuri-web-'));
let browser;
let demoSite;

function exportSite(story, site, extra = []) {
  return spawnSync(cli, ['export-web', story, '-o', site, ...extra], { encoding: 'utf8' });
}

// A story folder from a story source (one record a line) and files.
function story(name, source, files = {}) {
  const dir = join(scratch, name);
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(scratch, `${name}.src`), source);
  execFileSync(cli, ['pack', join(scratch, `${name}.src`), '-o', join(dir, 'msg.txt')]);
  for (const [to, from] of Object.entries(files)) copyFileSync(from, join(dir, to));
  return dir;
}

before(async () => {
  browser = await launch();
  const site = join(scratch, 'demo-site');
  const made = exportSite(demo, site);
  assert.equal(made.status, 0, made.stderr);
  demoSite = await serve(site);
});

after(async () => {
  await browser?.close();
  await demoSite?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// These tests press keys as fast as the page answers: the choice window's
// guard against a press meant for the page before it is tested on its own.
const noGuard = (query) => `${query}${query ? '&' : '?'}guard=0`;

async function openDemo({ scale = 1, query = '' } = {}) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 640 },
                                             deviceScaleFactor: scale });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${demoSite.url}/${noGuard(query)}`);
  await page.waitForFunction(() => window.tsuzuri.shown !== undefined, null, { timeout: 30000 });
  await page.evaluate(() => document.fonts.ready);
  return { page, context, errors };
}

// The colour at a design pixel of Form1's client area, in a screenshot.
async function pixelsOf(page, scale, points) {
  const client = await page.locator('#Form1 .client').boundingBox();
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ({ png, client, scale, points }) => {
    const img = new Image();
    img.src = `data:image/png;base64,${png}`;
    await img.decode();
    const canvas = new OffscreenCanvas(img.width, img.height);
    const g = canvas.getContext('2d');
    g.drawImage(img, 0, 0);
    const zoom = Number(getComputedStyle(document.documentElement).getPropertyValue('--z'));
    return points.map(([x, y]) => {
      const px = Math.round((client.x + x * zoom) * scale);
      const py = Math.round((client.y + y * zoom) * scale);
      return Array.from(g.getImageData(px, py, 1, 1).data.slice(0, 3));
    });
  }, { png, client, scale, points });
}

// Design pixels (15 twips each) of Form1's controls on the first page.
const kProbes = [
  { what: 'dark-blue client below the gradient, left of the frame', at: [4, 268], rgb: [0, 0, 128] },
  { what: 'olive bar', at: [200, 256], rgb: [128, 128, 0] },
  { what: 'left gradient, left end', at: [0, 100], rgb: [255, 0, 0], tolerance: 12 },
  { what: 'left gradient, right end', at: [55, 100], rgb: [0, 0, 0], tolerance: 16 },
  { what: 'right gradient, left end', at: [378, 100], rgb: [0, 0, 0], tolerance: 16 },
  { what: 'right gradient, right end', at: [432, 100], rgb: [255, 0, 0], tolerance: 12 },
  { what: 'white frame inside its outline', at: [11, 276], rgb: [255, 255, 255] },
  { what: 'the frame outline', at: [8, 330], rgb: [0, 0, 0], tolerance: 40 },
];

for (const scale of [1, 2]) {
  test(`the first page at ${scale}x: backdrop, bar, gradients, frame and text`, async () => {
    const { page, context, errors } = await openDemo({ scale });
    try {
      const got = await pixelsOf(page, scale, kProbes.map((p) => p.at));
      kProbes.forEach((p, i) => {
        const far = got[i].some((v, c) => Math.abs(v - p.rgb[c]) > (p.tolerance ?? 2));
        assert.ok(!far, `${p.what}: ${got[i]} is not ${p.rgb}`);
      });
      // Dark text inside MSG (16..417 x 280..385).
      const row = [];
      for (let x = 16; x < 417; x += 2) for (let y = 281; y < 385; y += 3) row.push([x, y]);
      const text = await pixelsOf(page, scale, row);
      const dark = text.filter(([r, g, b]) => r + g + b < 200).length;
      assert.ok(dark > 20, `only ${dark} dark pixels in MSG`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
}

// At each choice, the entry with the next wanted words if offered, else the first.
const kWanted = ['物語をはじめる', '港の食堂に入る', '灯台のことを尋ねる', 'ただの旅人です',
                 '鍵を持って灯台へ戻る'];

test('keyboard-only play of the demo reaches an ending', async () => {
  const { page, context, errors } = await openDemo();
  try {
    let wanted = 0;
    let choices = 0;
    for (let step = 0; step < 300; ++step) {
      // A key sent while a picture still loads would land on whatever the
      // player opens next.
      await page.waitForFunction(() => window.tsuzuri.waiting || window.tsuzuri.status !== null);
      const state = await page.evaluate(() => ({
        ended: window.tsuzuri.status !== null,
        choice: !document.getElementById('SelectForm').hidden,
        items: [...document.querySelectorAll('#SelectF-list li')].map((li) => li.textContent),
        focus: document.activeElement?.id,
      }));
      if (state.ended) break;
      if (!state.choice) {
        await page.keyboard.press(step % 2 ? 'Enter' : 'Space');
        continue;
      }
      assert.equal(state.focus, 'SelectF', 'the list opens with the focus on it');
      let pick = state.items.findIndex((item) => item.includes(kWanted[wanted]));
      if (pick >= 0) ++wanted; else pick = 0;
      for (let i = 0; i <= pick; ++i) await page.keyboard.press('ArrowDown');
      // Enter in the open list decides, as on the desktop; every other time the
      // list is closed with Space onto 決定 first, and Enter there decides.
      if (choices++ % 2) {
        await page.keyboard.press('Space');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'Command1');
      }
      const from = await page.evaluate(() => window.tsuzuri.events.length);
      await page.keyboard.press('Enter');
      await page.waitForFunction((n) => window.tsuzuri.events.length > n, from);
    }
    const exit = await page.evaluate(() => window.tsuzuri.done);
    assert.match(exit, /"ev":"exit".*"why":"end"/);
    assert.equal(wanted, kWanted.length, 'every wanted entry was offered on the way');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('music renders non-silent samples and a sound plays non-silent', async () => {
  const { page, context } = await openDemo();
  try {
    const music = await page.evaluate(() => window.tsuzuri.audio.renderMidiRms('theme.mid', 2));
    assert.ok(music > 0.001, `theme.mid RMS ${music}`);
    const sound = await page.evaluate(() => window.tsuzuri.audio.renderWaveRms('bell.wav'));
    assert.ok(sound > 0.001, `bell.wav RMS ${sound}`);
  } finally {
    await context.close();
  }
});

test('the demo site carries TimGM6mb with its copyright and the GPL-2 text it names', () => {
  const bank = join(scratch, 'demo-site', 'soundfont');
  assert.ok(existsSync(join(bank, 'TimGM6mb.sf2')));
  assert.match(readFileSync(join(bank, 'LICENSE.txt'), 'utf8'), /License: GPL-2/);
  assert.match(readFileSync(join(bank, 'GPL-2.txt'), 'utf8'), /GNU GENERAL PUBLIC LICENSE\s+Version 2/);
  for (const f of ['LICENSE.txt', 'LICENSE.fluidsynth.txt', 'LICENSE.js-synthesizer.txt']) {
    assert.ok(existsSync(join(scratch, 'demo-site', f)), `${f} is there`);
  }
});

test('a SoundFont of another name is fetched by the name site.json gives, and sounds', async () => {
  const bank = join(scratch, 'bank');
  mkdirSync(bank, { recursive: true });
  // A name a URL must escape: the page asks for it as written.
  const name = '音色 #1.sf2';
  copyFileSync(join(scratch, 'demo-site', 'soundfont', 'TimGM6mb.sf2'), join(bank, name));
  writeFileSync(join(bank, `${name}.license`), 'the bank\'s licence\n');
  const dir = story('renamed-bank', '\\MPtheme.mid/音楽\\P終\n', { 'theme.mid': join(demo, 'theme.mid') });
  const site = join(scratch, 'renamed-bank-site');
  const made = exportSite(dir, site, ['--soundfont', join(bank, name)]);
  assert.equal(made.status, 0, made.stderr);
  assert.equal(JSON.parse(readFileSync(join(site, 'site.json'), 'utf8')).soundfont, `soundfont/${name}`);
  assert.equal(readFileSync(join(site, 'soundfont', 'LICENSE.txt'), 'utf8'), 'the bank\'s licence\n');
  assert.ok(!existsSync(join(site, 'soundfont', 'TimGM6mb.sf2')));
  const server = await serve(site);
  const page = await browser.newPage();
  try {
    await page.goto(server.url);
    await page.waitForFunction(() => window.tsuzuri.shown !== undefined, null, { timeout: 30000 });
    const music = await page.evaluate(() => window.tsuzuri.audio.renderMidiRms('theme.mid', 2));
    assert.ok(music > 0.001, `theme.mid RMS ${music}`);
    assert.ok(server.requests.includes(`/soundfont/${name}`), server.requests.join(' '));
  } finally {
    await page.close();
    await server.close();
  }
});

test('audio waits for the first key, and the page says so until then', async () => {
  const { page, context } = await openDemo();
  try {
    assert.equal(await page.isVisible('#audio-note'), true);
    assert.equal(await page.evaluate(() => window.tsuzuri.audio.started), false);
    await page.keyboard.press('Shift');
    assert.equal(await page.isVisible('#audio-note'), false);
    assert.equal(await page.evaluate(() => window.tsuzuri.audio.started), true);
  } finally {
    await context.close();
  }
});

test('a picture named in other letter case shows on a case-sensitive server', async () => {
  const dir = story('case', '\\/TITLE.Bmp/絵\\P終\n', { 'title.bmp': join(demo, 'title.bmp') });
  const site = join(scratch, 'case-site');
  const made = exportSite(dir, site);
  assert.equal(made.status, 0, made.stderr);
  assert.ok(existsSync(join(site, 'story', 'title.bmp')));
  const server = await serve(site);
  const page = await browser.newPage();
  try {
    await page.goto(server.url);
    await page.waitForFunction(() => window.tsuzuri.shown !== undefined);
    const shown = await page.evaluate(() => {
      const img = document.querySelector('#MainCG img');
      return img ? img.naturalWidth : 0;
    });
    assert.ok(shown > 0, 'the picture is shown');
    const boxes = await page.evaluate(() => window.tsuzuri.events.filter((e) => e.includes('"box"')));
    assert.deepEqual(boxes, []);
    assert.ok(server.requests.includes('/story/title.bmp'));
  } finally {
    await page.close();
    await server.close();
  }
});

const be32 = (n) => { const b = Buffer.alloc(4); b.writeUInt32BE(n); return b; };
const le16 = (n) => { const b = Buffer.alloc(2); b.writeUInt16LE(n); return b; };
// A PNG's signature and header, stating its size, and nothing decodable after.
const pngHeader = (w, h) => Buffer.concat([Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex'),
                                           be32(w), be32(h), Buffer.from('0806000000', 'hex'),
                                           Buffer.alloc(64, 7)]);
const gifHeader = (w, h) => Buffer.concat([Buffer.from('GIF89a'), le16(w), le16(h),
                                           Buffer.from('0000003b', 'hex')]);

// The box the page shows for a picture, against the native player's, which
// says said when given; no bytes makes the picture's name a folder.
async function samePictureBox(tag, bytes, said) {
  const file = join(scratch, `bad-picture-${tag}.bin`);
  if (bytes) writeFileSync(file, bytes);
  const dir = story(`badpic-${tag}`, '\\/bad.png/絵\\P終\n', bytes ? { 'bad.png': file } : {});
  if (!bytes) mkdirSync(join(dir, 'bad.png'));
  await sameBox(dir, `badpic-site-${tag}`, said);
}

// The box the exported page shows for the story in dir is the native player's
// line for line, which says said when given.
async function sameBox(dir, siteName, said) {
  const native = spawnSync(cli, ['run', dir], { encoding: 'utf8' });
  const nativeBox = native.stdout.split('\n').find((line) => line.includes('"box"'));
  assert.ok(nativeBox, native.stdout + native.stderr);
  if (said) assert.ok(nativeBox.includes(said), nativeBox);
  const site = join(scratch, siteName);
  const made = exportSite(dir, site, ['--force']);
  assert.equal(made.status, 0, made.stderr);
  const server = await serve(site);
  const page = await browser.newPage();
  try {
    await page.goto(server.url);
    await page.waitForFunction(() => window.tsuzuri.events.some((e) => e.includes('"box"')));
    const box = await page.evaluate(() => window.tsuzuri.events.find((e) => e.includes('"box"')));
    assert.equal(box, nativeBox);
  } finally {
    await page.close();
    await server.close();
  }
}

// A picture the page cannot show is reported in the words of the native
// players: a known signature over damaged data, a kind no player reads, a
// header stating a size too large to decode, a folder.
for (const [what, bytes, said] of [
  ['a PNG whose data is damaged', Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'),
                                                 Buffer.alloc(64, 7)]), '壊れています'],
  ['a file of no kind the players read', Buffer.from('not a picture at all\n'), '読めない形式'],
  ['a 30000×30000 PNG', pngHeader(30000, 30000), '大きすぎます（30000×30000）'],
  ['a 65535×65535 GIF', gifHeader(65535, 65535), '大きすぎます（65535×65535）'],
  ['a folder', null, 'フォルダーです'],
]) {
  test(`picture box for ${what} says what the native player says`, async () => {
    await samePictureBox(bytes ? bytes.length : 'folder', bytes, said);
  });
}

// A WebP the browser itself made: the browser could show it, the players
// refuse it, and so does the page, in their words.
test('picture box for a WebP says what the native player says', async () => {
  const maker = await browser.newPage();
  const url = await maker.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 2;
    canvas.height = 2;
    canvas.getContext('2d').fillRect(0, 0, 2, 2);
    return canvas.toDataURL('image/webp');
  });
  await maker.close();
  assert.match(url, /^data:image\/webp;base64,/);
  await samePictureBox('webp', Buffer.from(url.split(',')[1], 'base64'));
});
// A WAV file claiming `rate` Hz: mono, 8-bit, `samples` samples of silence.
function claimedWav(rate, samples) {
  const out = Buffer.alloc(44 + samples, 0x80);
  out.write('RIFF', 0);
  out.writeUInt32LE(36 + samples, 4);
  out.write('WAVEfmt ', 8);
  out.writeUInt32LE(16, 16);
  out.writeUInt16LE(1, 20);  // PCM
  out.writeUInt16LE(1, 22);  // mono
  out.writeUInt32LE(rate, 24);
  out.writeUInt32LE(rate, 28);
  out.writeUInt16LE(1, 32);
  out.writeUInt16LE(8, 34);
  out.write('data', 36);
  out.writeUInt32LE(samples, 40);
  return out;
}

// A Standard MIDI File of one track of short notes, at least `size` bytes long.
function largeMidi(size) {
  const notes = Buffer.from([0x01, 0x90, 60, 100, 0x01, 0x80, 60, 0]);
  const body = Buffer.concat([Buffer.from([0x00, 0xc0, 0x00]),
                              Buffer.alloc(Math.ceil(size / 8) * 8, notes),
                              Buffer.from([0x00, 0xff, 0x2f, 0x00])]);
  const head = Buffer.alloc(22);
  head.write('MThd', 0);
  head.writeUInt32BE(6, 4);
  head.writeUInt16BE(0, 8);
  head.writeUInt16BE(1, 10);
  head.writeUInt16BE(480, 12);
  head.write('MTrk', 14);
  head.writeUInt32BE(body.length, 18);
  return Buffer.concat([head, body]);
}

// Music and sound every player refuses before opening them are refused by the
// page too, with the native players' box, before its audio ever gets them.
for (const [what, name, source, bytes] of [
  ['a sound claiming 1 Hz', 'slow.wav', '\\WPslow.wav/音\\P終\n', claimedWav(1, 2048)],
  ['a MIDI file over 4 MiB', 'long.mid', '\\MPlong.mid/曲\\P終\n', largeMidi(4 << 20)],
]) {
  test(`${what}: the page gives the native players' box`, async () => {
    const file = join(scratch, name);
    writeFileSync(file, bytes);
    const dir = story(`refused-${name}`, source, { [name]: file });
    await sameBox(dir, `refused-site-${name}`);
  });
}

test('a story with lint errors is refused, and exported with --force', () => {
  const dir = story('broken', '前\\[5=%]後\n');
  const site = join(scratch, 'broken-site');
  const refused = exportSite(dir, site);
  assert.equal(refused.status, 1);
  assert.match(refused.stderr, /--force/);
  assert.ok(!existsSync(join(site, 'site.json')), 'nothing is written');
  const forced = exportSite(dir, site, ['--force']);
  assert.equal(forced.status, 0, forced.stderr);
  assert.ok(existsSync(join(site, 'site.json')));
});

test('a story without music gets no SoundFont and no synthesizer', () => {
  const dir = story('quiet', '静かな話\\P終わり\n');
  const site = join(scratch, 'quiet-site');
  const made = exportSite(dir, site);
  assert.equal(made.status, 0, made.stderr);
  for (const f of ['soundfont', 'libfluidsynth-2.4.6.js', 'js-synthesizer.min.js',
                   'LICENSE.fluidsynth.txt', 'LICENSE.js-synthesizer.txt']) {
    assert.ok(!existsSync(join(site, f)), `${f} is left out`);
  }
  for (const f of ['index.html', 'tsuzuri_web.wasm', 'font/gothic-subset.woff2', 'font/LICENSE.txt']) {
    assert.ok(existsSync(join(site, f)), `${f} is there`);
  }
});

// Stories of the tests, each exported and served once.
const storySites = new Map();
after(async () => { for (const server of storySites.values()) await server.close(); });

async function siteOf(name, source) {
  if (!storySites.has(name)) {
    const site = join(scratch, `${name}-site`);
    const made = exportSite(story(name, source), site, ['--force']);
    assert.equal(made.status, 0, made.stderr);
    storySites.set(name, await serve(site));
  }
  return storySites.get(name);
}

// Until the player waits for the reader (or has ended): only then does a key
// or a click land where it is meant to.
const ready = (page) => page.waitForFunction(
  () => window.tsuzuri.waiting || window.tsuzuri.status !== null, null, { timeout: 10000 });

async function openStory(name, source) {
  const server = await siteOf(name, source);
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${server.url}/${noGuard('')}`);
  await page.waitForFunction(() => window.tsuzuri.waiting || window.tsuzuri.status !== null,
                             null, { timeout: 30000 });
  return { page, errors };
}

const eventCount = (page) => page.evaluate(() => window.tsuzuri.events.length);
// The events after the first `from`, each as its kind (and a page's text).
const eventsSince = (page, from) => page.evaluate((n) => window.tsuzuri.events.slice(n).map((line) => {
  const e = JSON.parse(line);
  if (e.ev === 'refresh') return `refresh ${e.page}`;
  if (e.ev === 'device') return `device ${e.cmd}`;
  if (e.ev === 'exit') return `exit ${e.why} ${e.code}`;
  return e.ev;
}), from);
const refreshAfter = (page, from) => page.waitForFunction(
  (n) => window.tsuzuri.events.slice(n).some((e) => e.startsWith('{"ev":"refresh"')),
  from, { timeout: 10000 });

// A key held down until it repeats twice.
async function hold(page, key) {
  for (let i = 0; i < 3; ++i) await page.keyboard.down(key);
  await page.keyboard.up(key);
}

// Plays steps, each once the player waits: a key, { hold } (a key),
// { click }, { dblclick } (a selector), { focus } (a selector to put the focus
// on) or { focused } (the id that must have the focus).
async function play(page, steps) {
  for (const step of steps) {
    await ready(page);
    if (typeof step === 'string') await page.keyboard.press(step);
    else if (step.hold) await hold(page, step.hold);
    else if (step.click) await page.click(step.click);
    else if (step.dblclick) await page.dblclick(step.dblclick);
    else if (step.focus) await page.focus(step.focus);
    else assert.equal(await page.evaluate(() => document.activeElement?.id), step.focused);
  }
  await ready(page);
}

const wheelOverMsg = async (page, delta) => {
  const box = await page.locator('#MSG').boundingBox();
  await page.mouse.move(box.x + 10, box.y + 10);
  await page.mouse.wheel(0, delta);
};

// On a page: each input that turns it, and those that must not.
const kPageTurns = [
  ['Space', (p) => p.keyboard.press('Space')],
  ['Enter', (p) => p.keyboard.press('Enter')],
  ['keypad Enter', (p) => p.keyboard.press('NumpadEnter')],
  ['a click on ▼', (p) => p.click('#NextPage')],
  ['a click on the text', (p) => p.click('#MSG')],
  ['a click on the picture area', (p) => p.click('#MainCG')],
  ['the wheel turned down', (p) => wheelOverMsg(p, 120)],
  ['Enter held down (one page, not one a repeat)', (p) => hold(p, 'Enter')],
];
const kNoTurns = [
  ['Escape', (p) => p.keyboard.press('Escape')],
  ['a digit', (p) => p.keyboard.press('3')],
  ['the wheel turned up', (p) => wheelOverMsg(p, -120)],
  ['a right-click on the text', (p) => p.click('#MSG', { button: 'right' })],
  ['a click on the caption bar', (p) => p.click('#Form1 .titlebar', { position: { x: 40, y: 5 } })],
];
const kPages = '一\\P二\\P三\\P四\\P五\\P六\\P七\\P八\\P九\\P十\\P十一\\P十二\\P十三\n';

test('the main window turns the page on the keys, clicks and wheel of the desktop player', async () => {
  const { page, errors } = await openStory('pages', kPages);
  try {
    // An input that must not turn the page is followed by one that does: one
    // page further, not two.
    for (const [what, input] of kNoTurns) {
      const from = await eventCount(page);
      await input(page);
      await page.keyboard.press('Space');
      await refreshAfter(page, from);
      await ready(page);
      assert.equal((await eventsSince(page, from)).length, 1, `${what} turns no page`);
    }
    for (const [what, input] of kPageTurns) {
      const from = await eventCount(page);
      await input(page);
      await refreshAfter(page, from).catch(() => assert.fail(`${what} turns no page`));
      await ready(page);
      assert.equal((await eventsSince(page, from)).length, 1, `${what} turns one page`);
    }
    assert.equal(await page.evaluate(() => window.tsuzuri.status), null, 'still playing');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

// Entry 2 is hidden, so the list holds (1) and (3), at items 0 and 1; each
// body goes on to record 2, whose first page ends in 森の外。
const kChoiceStory = '\\?%北へ進む,AA?1%小屋に入る,%引き返す@(北の道を進んだ。\\#2)' +
                     '@(小屋の扉を開けた。\\#2)@(森を出た。\\#2)@続きの文\n森の外。\\P道は続く。\n';
const kNorth = 'refresh 北の道を進んだ。森の外。';
const kBack = 'refresh 森を出た。森の外。';

// From the list opened by itself: the inputs, and the events they give; one
// decision shows one page, and the key or click that decided turns no more.
const kChoiceCases = [
  ['Down, then Enter in the open list', ['ArrowDown', 'Enter'], [kNorth]],
  ['Down twice, then Enter', ['ArrowDown', 'ArrowDown', 'Enter'], [kBack]],
  ['Enter held down decides once and turns no page', ['ArrowDown', { hold: 'Enter' }], [kNorth]],
  ['Up from nothing picked: the last entry', ['ArrowUp', 'Enter'], [kBack]],
  ['the digit of a listed entry, then Enter', ['3', { focused: 'SelectF' }, 'Enter'], [kBack]],
  ['the digit of a hidden entry picks nothing: Enter takes entry 1 of the open list',
   ['2', 'Enter'], [kNorth]],
  ['Enter on the freshly opened list takes entry 1, as on the desktop', ['Enter'], [kNorth]],
  ['Enter on the closed list with nothing picked opens the list again',
   ['Escape', 'Enter', 'ArrowDown', 'ArrowDown', 'Enter'], ['choices', kBack]],
  ['Space closes the list on 決定, and Enter there decides',
   ['ArrowDown', 'ArrowDown', 'Space', { focused: 'Command1' }, 'Enter'], [kBack]],
  ['Escape closes the list, Enter on the closed list decides', ['3', 'Escape', 'Enter'], [kBack]],
  ['a double-click on an item', [{ dblclick: '#SelectF-1' }], [kBack]],
  ['a click on an item picks it, a click on 決定 decides',
   [{ click: '#SelectF-0' }, { focused: 'Command1' }, { click: '#Command1' }], [kNorth]],
  ['a double-click on 決定 decides once', ['1', { dblclick: '#Command1' }], [kNorth]],
];

for (const [what, steps, events] of kChoiceCases) {
  test(`choice window: ${what}`, async () => {
    const { page, errors } = await openStory('choice', kChoiceStory);
    try {
      // The choice of the first page opens on its own, before the main window.
      assert.equal(await page.isVisible('#SelectForm'), true);
      assert.equal(await page.isVisible('#Form1'), false);
      assert.equal(await page.evaluate(() => document.activeElement?.id), 'SelectF');
      const from = await eventCount(page);
      await play(page, steps);
      assert.deepEqual(await eventsSince(page, from), events);
      assert.equal(await page.isVisible('#SelectForm'), false);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
}

// Ctrl+Q closes the main window whatever waits, with the closing steps of the
// close button; Escape before it ends nothing. A box waiting is answered
// first, so an error's box still ends as an error.
const kUnloaded = ['device close', 'device CLOSE', 'exit close 0'];
const kQuitCases = [
  ['on a page', 'quit-page', '一\\P二\n', [], kUnloaded],
  ['while a choice waits before the first page', 'choice', kChoiceStory, [], kUnloaded],
  ['while a choice waits after a page', 'quit-choice', '一\\P\\?%a,%b@(A)@(B)@\n', ['Space'],
   kUnloaded],
  ['while a trace box waits', 'quit-trace', '一\\P\\ﾃ二\n', ['Space'], kUnloaded],
  ['while an error box waits', 'quit-error', '一\\P\\/no_such_picture.bmp/\n', ['Space'],
   ['exit error 1']],
  ['with the focus in the watch window', 'quit-watch', '\\=一\\P二\n', [{ focus: '#Text2_0' }],
   kUnloaded],
];

for (const [where, name, source, steps, expected] of kQuitCases) {
  test(`Ctrl+Q ends the player ${where}; Escape does not`, async () => {
    const { page, errors } = await openStory(name, source);
    try {
      await play(page, [...steps, 'Escape']);
      assert.equal(await page.evaluate(() => window.tsuzuri.status), null, 'Escape ends nothing');
      const from = await eventCount(page);
      await page.keyboard.press('Control+q');
      await page.evaluate(() => window.tsuzuri.done);
      assert.deepEqual(await eventsSince(page, from), expected);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
}

// A mistake in the query or the action file ends the player with the usage
// status and says why, as tsuzuri-cli run does; the error is thrown from deep
// in the parsing and caught where the page's player reads its input.
const kUsageCases = [
  ['an unknown action', 'next\nbogus line\n', '', 'actions line 2: unknown action "bogus line"'],
  ['an expectation of no variable', 'expect 1=2\n', '', 'actions line 1: expect needs NAME=N'],
  ['a choice not listed', 'next\nchoose 99\n', '', 'actions line 2: entry 99 is not in the choice list'],
  ['a variable of no name', '', '&set=1=2', 'set: variable name must be one or two letters'],
  ['a start out of range', '', '&start=0', 'start must be a record number from 1 to 32767'],
];

for (const [what, actionLines, query, said] of kUsageCases) {
  test(`the page ends with the usage status on ${what}`, async () => {
    const actions = `data:text/plain,${encodeURIComponent(actionLines)}`;
    const context = await browser.newContext();
    const page = await context.newPage();
    const told = [];
    page.on('console', (m) => { if (m.type() === 'error') told.push(m.text()); });
    try {
      await page.goto(`${demoSite.url}/?actions=${encodeURIComponent(actions)}${query}`);
      await page.waitForFunction(() => window.tsuzuri.status !== null, null, { timeout: 30000 });
      assert.equal(await page.evaluate(() => window.tsuzuri.status), 2);
      assert.ok(told.some((line) => line.startsWith('tsuzuri web: ') && line.includes(said)),
                told.join('\n'));
    } finally {
      await context.close();
    }
  });
}

// --- dense MIDI ---

const vlq = (n) => {
  const out = [n & 0x7f];
  while ((n = Math.floor(n / 128)) > 0) out.unshift((n & 0x7f) | 0x80);
  return out;
};
// A standard MIDI file of format 1: tracks of [delta, ...bytes] events.
function smf(tracks, division = 96) {
  const chunks = [Buffer.from([0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 1, 0, tracks.length,
                               division >> 8, division & 0xff])];
  for (const events of tracks) {
    const body = Buffer.from(events.flatMap(([delta, ...bytes]) => [...vlq(delta), ...bytes]));
    const size = Buffer.alloc(4);
    size.writeUInt32BE(body.length);
    chunks.push(Buffer.from('MTrk'), size, body);
  }
  return Buffer.concat(chunks);
}
const kEnd = [0, 0xff, 0x2f, 0];
// Pairs of a note on and its note off, all at one tick.
const densePairs = (pairs) => Array.from({ length: pairs }, (_, i) => [
  [0, 0x90, 36 + (i % 60), 100], [0, 0x80, 36 + (i % 60), 0]]).flat();

// Note ons, note offs and other events of a thinned file (explicit status
// bytes, as the page writes them).
function countEvents(bytes) {
  const b = Buffer.from(bytes);
  const counts = { on: 0, off: 0, other: 0 };
  for (let at = 14; at + 8 <= b.length; at += 8 + b.readUInt32BE(at + 4)) {
    const end = at + 8 + b.readUInt32BE(at + 4);
    for (let i = at + 8; i < end;) {
      while (b[i] & 0x80) ++i;
      const s = b[++i];
      if (s === 0xff || s === 0xf0 || s === 0xf7) {
        i += s === 0xff ? 2 : 1;
        let n = 0;
        do n = n * 128 + (b[i] & 0x7f); while (b[i++] & 0x80);
        i += n;
        if (s !== 0xff || b[i - n - 2] !== 0x2f) ++counts.other;
        continue;
      }
      const data = (s & 0xf0) === 0xc0 || (s & 0xf0) === 0xd0 ? 1 : 2;
      const kind = (s & 0xf0) === 0x90 && b[i + 2] > 0 ? 'on'
        : (s & 0xf0) === 0x80 || (s & 0xf0) === 0x90 ? 'off' : 'other';
      ++counts[kind];
      i += 1 + data;
    }
  }
  return counts;
}

// The events the page hands the synthesizer: no more than its cap of notes
// start within a few milliseconds (however the ticks are spaced), each note
// kept is released, and music as written passes whole.
const kSetUp = Array.from({ length: 16 }, (_, c) => [[0, 0xc0 | c, 5], [0, 0xb0 | c, 7, 100],
  [0, 0xb0 | c, 10, 64], [0, 0xb0 | c, 91, 40], [0, 0xe0 | c, 0, 64]]).flat();
const kTune = [[0, 0x90, 60, 90], [48, 62, 90], [48, 0x80, 60, 0], [0, 0x80, 62, 0], ...Array.from(
  { length: 40 }, (_, i) => [[24, 0x91, 50 + (i % 20), 80], [24, 0x81, 50 + (i % 20), 0]]).flat()];
const kThinCases = [
  ['1,000 pairs at one tick', smf([[...densePairs(1000), kEnd]]),
   { on: 48, off: 48, other: 0, dropped: 1904 }],
  ['1,000 notes a microsecond apart', smf([[[0, 0xff, 0x51, 3, 0, 0, 1],
    ...Array.from({ length: 1000 }, () => [1, 0x90, 60, 100]), kEnd]], 1),
   { on: 48, off: 0, other: 1, dropped: 952 }],
  ['set-up of 16 channels at one tick, then a tune in running status',
   smf([[...kSetUp, kEnd], [...kTune, kEnd]]), { on: 42, off: 42, other: 80, dropped: 0 }],
  ['a track cut short keeps what came before the cut',
   smf([[[0, 0x90, 60, 100], [96, 0x80, 60, 0], [0, 0x90]]]), { on: 1, off: 1, other: 0, dropped: 0 }],
];

test('a MIDI file is thinned to a few notes at a moment, and music as written is kept whole', async () => {
  const { page, context } = await openDemo();
  try {
    for (const [what, bytes, expected] of kThinCases) {
      const got = await page.evaluate(async (data) => {
        const music = await Midi.thinned(Uint8Array.from(data));
        return { bytes: Array.from(music.bytes), dropped: music.dropped };
      }, [...bytes]);
      assert.deepEqual({ ...countEvents(got.bytes), dropped: got.dropped }, expected, what);
    }
    const riff = Buffer.concat([Buffer.from('RIFF'), Buffer.alloc(4), Buffer.from('RMIDdata'),
                                Buffer.from([0, 0, 0, 0]), smf([[...densePairs(100), kEnd]])]);
    riff.writeUInt32LE(riff.length - 8, 4);
    riff.writeUInt32LE(riff.length - 20, 16);
    const notes = await page.evaluate(async (data) => {
      const music = await Midi.thinned(Uint8Array.from(data));
      return music.total - music.dropped;
    }, [...riff]);
    assert.equal(notes, 97, 'a RIFF MIDI file is thinned as its data');
    const none = await page.evaluate(async () => (await Midi.thinned(new Uint8Array(64))).bytes);
    assert.equal(none, null, 'no MIDI file, nothing to play');
    const demo = await page.evaluate(async () => {
      const file = await fetch('story/theme.mid');
      const music = await Midi.thinned(new Uint8Array(await file.arrayBuffer()));
      return music.dropped;
    });
    assert.equal(demo, 0, "the demo's theme loses nothing");
  } finally {
    await context.close();
  }
});

// Clicks on ▼ while a dense MIDI file starts: each is answered (the next page
// shown) long before the freeze of seconds it once was, and the synthesizer
// does not write a warning for each event it cannot play.
test('a dense MIDI file never holds up the page, nor floods the console', async () => {
  const dir = story('dense', `\\MPdense.mid/${'頁\\P'.repeat(10)}終\n`);
  writeFileSync(join(dir, 'dense.mid'), smf([[...densePairs(12500), kEnd]]));
  const site = join(scratch, 'dense-site');
  const made = exportSite(dir, site, ['--force']);
  assert.equal(made.status, 0, made.stderr);
  const server = await serve(site);
  const page = await browser.newPage();
  let said = 0;
  page.on('console', (m) => { if (m.type() === 'warning' || m.type() === 'error') ++said; });
  try {
    await page.goto(server.url);
    await ready(page);
    const probe = await clickLatency(page, ready);
    const slowest = Math.max(...probe.answers);
    console.log(`dense MIDI: ${probe.answers.length} pages turned, each at most ` +
                `${slowest.toFixed(0)} ms; the longest task ${probe.longest.toFixed(0)} ms; ` +
                `${said} console warnings`);
    // A click that lands while the next page is still being drawn turns none.
    assert.ok(probe.answers.length >= 4, `only ${probe.answers.length} of 8 clicks turned a page`);
    assert.ok(slowest < 1000, `a click waited ${slowest.toFixed(0)} ms`);
    assert.ok(said < 20, `${said} warnings and errors on the console`);
  } finally {
    await page.close();
    await server.close();
  }
});
