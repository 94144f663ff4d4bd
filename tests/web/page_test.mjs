// SPDX-License-Identifier: MIT
// The page in headless Chromium: how it looks at 1x and 2x, keyboard-only play
// of the demo to an ending, music and sound that really sound, a picture named
// in other letter case on a case-sensitive server, and the export's refusal of
// a story with errors.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from './site_server.mjs';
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

async function openDemo({ scale = 1, query = '' } = {}) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 640 },
                                             deviceScaleFactor: scale });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${demoSite.url}/${query}`);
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
      await page.keyboard.press('Enter');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'Command1');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.getElementById('SelectForm').hidden ||
                                       window.tsuzuri.status !== null);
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
  for (const f of ['TimGM6mb.sf2', 'libfluidsynth-2.4.6.js', 'js-synthesizer.min.js']) {
    assert.ok(!existsSync(join(site, f)), `${f} is left out`);
  }
  for (const f of ['index.html', 'tsuzuri_web.wasm', 'font/gothic-subset.woff2', 'font/LICENSE.txt']) {
    assert.ok(existsSync(join(site, f)), `${f} is there`);
  }
});
