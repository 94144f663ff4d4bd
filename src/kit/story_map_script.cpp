// SPDX-License-Identifier: MIT
#include "kit/story_map_script.h"

namespace tsuzuri::kit {

namespace {

constexpr char kStyle[] = R"css(body{font-family:IPAGothic,sans-serif;margin:1em;color:#222}
.map{overflow:auto;border:1px solid #ccc;max-height:80vh}
.map.live{overflow:hidden;height:70vh;max-height:none;cursor:grab;touch-action:none}
.map.live.dragging{cursor:grabbing}
.story-map a:hover rect{stroke-width:2}
.node.hit rect{stroke:#1a4f8b;stroke-width:2.5}
.node.focus rect{stroke:#d0460f;stroke-width:4}
.tools{display:flex;gap:.4em;align-items:center;margin:.4em 0;flex-wrap:wrap}
.tools input{width:22em}
#hits{max-height:12em;overflow:auto;margin:.2em 0;padding-left:2.5em}
#findings{max-height:16em;overflow:auto}
section{border-top:1px solid #ddd;padding:.4em 0}
section:target{background:#eef4ff}
.error{color:#8b1a1a}.warning{color:#7a5a00}.hint{color:#35557a}
.legend span{display:inline-block;padding:0 .5em;margin-right:.5em;border:1px solid #333}
pre{white-space:pre-wrap;background:#f7f7f7;padding:.3em}
ul{margin:.2em 0})css";

// Without the script the page still works: the map scrolls and every box
// links to its record.
constexpr char kScript[] = R"js((() => {
  const map = document.getElementById('map');
  const svg = map.querySelector('svg');
  const box = svg.viewBox.baseVal;
  const whole = { w: box.width, h: box.height };
  const view = { x: 0, y: 0, scale: 1 };
  const zoomText = document.getElementById('zoom-level');
  document.getElementById('tools').hidden = false;
  map.classList.add('live');
  svg.setAttribute('width', '100%');
  svg.setAttribute('height', '100%');

  const fitScale = () => Math.min(1, map.clientWidth / whole.w, map.clientHeight / whole.h);
  function show() {
    const w = map.clientWidth / view.scale;
    const h = map.clientHeight / view.scale;
    svg.setAttribute('viewBox', `${view.x} ${view.y} ${w} ${h}`);
    zoomText.textContent = `${Math.round(view.scale * 100)}%`;
  }
  // Zooms by factor about a point of the map, which stays where it is.
  function zoomAt(factor, x, y) {
    const scale = Math.min(8, Math.max(Math.min(fitScale(), 0.02), view.scale * factor));
    view.x = x - (x - view.x) * view.scale / scale;
    view.y = y - (y - view.y) * view.scale / scale;
    view.scale = scale;
    show();
  }
  function middle() {
    return { x: view.x + map.clientWidth / view.scale / 2,
             y: view.y + map.clientHeight / view.scale / 2 };
  }
  function fit() {
    view.scale = fitScale();
    view.x = 0;
    view.y = 0;
    show();
  }

  let focused = null;
  // Centres the map on a record's box and marks it; false when the map has none.
  function focusRecord(record) {
    const node = document.getElementById(`n${record}`);
    if (!node) return false;
    const rect = node.querySelector('rect');
    const x = rect.x.baseVal.value + rect.width.baseVal.value / 2;
    const y = rect.y.baseVal.value + rect.height.baseVal.value / 2;
    if (view.scale < 0.5) view.scale = 1;
    view.x = x - map.clientWidth / view.scale / 2;
    view.y = y - map.clientHeight / view.scale / 2;
    show();
    focused?.classList.remove('focus');
    focused = node;
    node.classList.add('focus');
    document.getElementById('focused').innerHTML = '';
    const link = document.createElement('a');
    link.href = `#r${record}`;
    link.textContent = `record ${record}`;
    document.getElementById('focused').append('Showing ', link);
    return true;
  }

  map.addEventListener('wheel', (e) => {
    e.preventDefault();
    const r = map.getBoundingClientRect();
    zoomAt(e.deltaY < 0 ? 1.25 : 0.8, view.x + (e.clientX - r.left) / view.scale,
           view.y + (e.clientY - r.top) / view.scale);
  }, { passive: false });
  let drag = null;
  map.addEventListener('pointerdown', (e) => {
    drag = { x: e.clientX, y: e.clientY, vx: view.x, vy: view.y, moved: false };
  });
  map.addEventListener('pointermove', (e) => {
    if (!drag) return;
    const dx = e.clientX - drag.x;
    const dy = e.clientY - drag.y;
    if (!drag.moved && Math.abs(dx) + Math.abs(dy) < 4) return;
    if (!drag.moved) map.setPointerCapture(e.pointerId);
    drag.moved = true;
    map.classList.add('dragging');
    view.x = drag.vx - dx / view.scale;
    view.y = drag.vy - dy / view.scale;
    show();
  });
  const endDrag = () => {
    map.classList.remove('dragging');
    setTimeout(() => { drag = null; }, 0);
  };
  map.addEventListener('pointerup', endDrag);
  map.addEventListener('pointercancel', endDrag);
  // A drag that ends on a box does not follow its link.
  map.addEventListener('click', (e) => { if (drag?.moved) e.preventDefault(); }, true);

  document.getElementById('zoom-in').onclick = () => { const m = middle(); zoomAt(1.25, m.x, m.y); };
  document.getElementById('zoom-out').onclick = () => { const m = middle(); zoomAt(0.8, m.x, m.y); };
  document.getElementById('zoom-fit').onclick = fit;

  // Findings and search hits jump to their box; the link still leads to the record.
  document.addEventListener('click', (e) => {
    const link = e.target.closest('a[data-record]');
    if (!link || !focusRecord(Number(link.dataset.record))) return;
    e.preventDefault();
    map.scrollIntoView({ block: 'nearest' });
  });

  let records = null;
  function index() {
    records ??= Array.from(document.querySelectorAll('section[data-record]'), (s) => ({
      record: Number(s.dataset.record),
      name: (s.dataset.name || '').toLowerCase(),
      text: (s.querySelector('pre')?.textContent || '').toLowerCase(),
      words: s.dataset.words || '',
      label: s.dataset.name ? `@${s.dataset.name}` : '',
    }));
    return records;
  }
  // A number (or #N) finds that record; "@name" the records so named;
  // anything else names, then text, without regard to letter case.
  function search(query) {
    const q = query.trim().toLowerCase();
    if (q === '') return [];
    const number = /^#?(\d+)$/.exec(q);
    if (number) return index().filter((r) => r.record === Number(number[1]));
    if (q.startsWith('@')) return index().filter((r) => r.name.includes(q.slice(1)));
    const named = index().filter((r) => r.name.includes(q));
    return named.concat(index().filter((r) => !r.name.includes(q) && r.text.includes(q)));
  }
  const kShown = 200;
  let marked = [];
  function showHits(query) {
    const hits = search(query);
    for (const node of marked) node.classList.remove('hit');
    marked = [];
    const list = document.getElementById('hits');
    list.textContent = '';
    for (const hit of hits.slice(0, kShown)) {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = `#r${hit.record}`;
      link.dataset.record = hit.record;
      link.textContent = `${hit.record}${hit.label ? ' ' + hit.label : ''}: ${hit.words}`;
      item.append(link);
      list.append(item);
    }
    for (const hit of hits) {
      const node = document.getElementById(`n${hit.record}`);
      if (node) { node.classList.add('hit'); marked.push(node); }
    }
    const more = hits.length > kShown ? ` (the first ${kShown} listed)` : '';
    document.getElementById('found').textContent =
      query.trim() === '' ? '' : hits.length === 0 ? 'nothing found'
                          : `${hits.length} found${more}`;
    return hits;
  }
  const input = document.getElementById('search');
  input.addEventListener('input', () => showHits(input.value));
  input.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter') return;
    const hits = showHits(input.value);
    if (hits.length > 0) focusRecord(hits[0].record);
  });

  show();
  window.storyMap = { focusRecord, search: (q) => showHits(q).map((h) => h.record),
                      view: () => ({ ...view }), ready: true };
})();
)js";

}  // namespace

const char* StoryMapScript() { return kScript; }
const char* StoryMapStyle() { return kStyle; }

}  // namespace tsuzuri::kit
