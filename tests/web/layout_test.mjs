// SPDX-License-Identifier: MIT
// The page's layout rule on its own (no browser): for any viewport, both
// windows inside it, whole-pixel zoom where it fits, the choice window below
// the main one on a narrow portrait screen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { runInNewContext } from 'node:vm';

// The page's script as the browser runs it, in a context of its own.
const Layout = runInNewContext(
  `${readFileSync(new URL('../../src/web/page/layout.js', import.meta.url), 'utf8')}\nLayout`, {});

// Design pixels of each window, caption bar included.
const kMain = [434, 418];
const kChoice = [242, 311];

function boxes(viewport, forced) {
  const at = Layout.arrange(viewport, forced);
  const box = (place, [w, h]) => ({ left: place.left, top: place.top,
                                     right: place.left + w * at.zoom,
                                     bottom: place.top + h * at.zoom });
  return { at, main: box(at.main, kMain), choice: box(at.choice, kChoice) };
}

const inside = (box, { width, height }) =>
  box.left >= 0 && box.top >= 0 && box.right <= width + 1e-9 && box.bottom <= height + 1e-9;
const overlap = (a, b) =>
  a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// [viewport, zoom, stacked]
const kViewports = [
  [{ width: 1920, height: 1080 }, 2, false],
  [{ width: 1280, height: 720 }, 1, false],
  [{ width: 1024, height: 640 }, 1, false],
  [{ width: 800, height: 600 }, 1, false],
  [{ width: 390, height: 844 }, null, true],
  [{ width: 844, height: 390 }, null, false],
  [{ width: 360, height: 640 }, null, true],
  [{ width: 3840, height: 2160 }, 5, false],
  [{ width: 600, height: 700 }, null, true],
  [{ width: 200, height: 150 }, null, false],
];

for (const [viewport, zoom, stacked] of kViewports) {
  test(`${viewport.width}×${viewport.height}: both windows inside, apart`, () => {
    const { at, main, choice } = boxes(viewport);
    assert.ok(inside(main, viewport), `main ${JSON.stringify(main)}`);
    assert.ok(inside(choice, viewport), `choice ${JSON.stringify(choice)}`);
    assert.ok(!overlap(main, choice), 'the windows overlap');
    assert.equal(at.stacked, stacked);
    if (zoom !== null) assert.equal(at.zoom, zoom);
    else assert.ok(at.zoom < 1 && at.zoom > 0, `scaled down: ${at.zoom}`);
    if (at.stacked) assert.ok(choice.top >= main.bottom, 'the choice window is below');
    else assert.ok(choice.left >= main.right, 'the choice window is beside');
  });
}

test('a viewport too small for zoom 1 gets the largest zoom that fits, not 1', () => {
  const narrow = Layout.arrange({ width: 390, height: 844 });
  const wide = Layout.arrange({ width: 844, height: 390 });
  // 390 / 434 and 390 / 418: within a step of the exact fit
  assert.ok(narrow.zoom > 390 / 434 - 1 / 32 && narrow.zoom <= 390 / 434, `${narrow.zoom}`);
  assert.ok(wide.zoom > 390 / 418 - 1 / 32 && wide.zoom <= 390 / 418, `${wide.zoom}`);
});

test('a forced whole zoom is kept even where it does not fit', () => {
  assert.equal(Layout.arrange({ width: 800, height: 600 }, 3).zoom, 3);
  assert.equal(Layout.arrange({ width: 800, height: 600 }, 0).zoom, 1);
  assert.equal(Layout.arrange({ width: 800, height: 600 }, 1.5).zoom, 1);
});

test('the windows are centred: as much room on each side', () => {
  const { main, choice } = boxes({ width: 1920, height: 1080 });
  assert.ok(Math.abs(main.left - (1920 - choice.right)) <= 1);
  assert.ok(Math.abs(main.top - (1080 - main.bottom)) <= 1);
});
