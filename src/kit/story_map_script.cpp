// SPDX-License-Identifier: MIT
#include "kit/story_map_script.h"

namespace tsuzuri::kit {

namespace {

// Holds the story map page's style sheet and browser script as raw strings and hands each out
// through an accessor. On load the script parses the JSON in #map-data, empties the svg except for
// its defs, and draws into one new layer the boxes and edges that overlap the view. Wheel, drag,
// zoom buttons and jumps to a record change the shared view object and then call show(), which
// sets the viewBox and queues one redraw for the next animation frame. Nodes are read by array
// position, so the order WriteMapData pushes them in (record, four corners, markup, name, words,
// text, section) must stay in step with the indexes used here.
constexpr char kStyle[] = R"css(body{font-family:IPAGothic,sans-serif;margin:1em;color:#222}
.map{overflow:auto;border:1px solid #ccc;max-height:80vh}
.map.live{overflow:hidden;height:70vh;max-height:none;cursor:grab;touch-action:none}
.map.live.dragging{cursor:grabbing}
.story-map a:hover rect{stroke-width:2}
.node.hit rect{stroke:#1a4f8b;stroke-width:2.5}
.node.focus rect{stroke:#d0460f;stroke-width:4}
.tools{display:flex;gap:.4em;align-items:center;margin:.4em 0;flex-wrap:wrap}
.tools input{width:22em}
#details section{background:#eef4ff;padding:.4em}
#hits{max-height:12em;overflow:auto;margin:.2em 0;padding-left:2.5em}
#findings{max-height:16em;overflow:auto}
section{border-top:1px solid #ddd;padding:.4em 0}
section:target{background:#eef4ff}
.error{color:#8b1a1a}.warning{color:#7a5a00}.hint{color:#35557a}
.legend span{display:inline-block;padding:0 .5em;margin-right:.5em;border:1px solid #333}
pre{white-space:pre-wrap;background:#f7f7f7;padding:.3em}
ul{margin:.2em 0})css";

// A small page works without the script: the map scrolls and every box links
// to its record. The script draws only the pieces in view, so a map of
// thousands of records loads as fast as a small one.
constexpr char kScript[] = R"js((() => {
  const data = JSON.parse(document.getElementById('map-data').textContent);
  const map = document.getElementById('map');
  const svg = map.querySelector('svg');
  const whole = { w: data.width, h: data.height };
  const view = { x: 0, y: 0, scale: 1 };
  const zoomText = document.getElementById('zoom-level');
  const byRecord = new Map(data.nodes.map((n) => [n[0], n]));
  document.getElementById('tools').hidden = false;
  map.classList.add('live');
  svg.setAttribute('width', '100%');
  svg.setAttribute('height', '100%');
  const layer = document.createElementNS('http://www.w3.org/2000/svg', 'g');
  svg.replaceChildren(svg.querySelector('defs'), layer);

  let hits = new Set();
  let focused = 0;
  // Past this many boxes in view, boxes are drawn bare, without words or edges.
  const kFull = 1500;
  function draw() {
    const w = map.clientWidth / view.scale;
    const h = map.clientHeight / view.scale;
    const x0 = view.x - 50, y0 = view.y - 50, x1 = view.x + w + 50, y1 = view.y + h + 50;
    const seen = (p, at) => p[at + 2] >= x0 && p[at] <= x1 && p[at + 3] >= y0 && p[at + 1] <= y1;
    const nodes = data.nodes.filter((n) => seen(n, 1));
    let markup = '';
    if (nodes.length <= kFull) {
      for (const e of data.edges) if (seen(e, 0)) markup += e[4];
      for (const n of nodes) markup += n[5];
    } else {
      for (const n of nodes) {
        markup += `<rect class="node" id="n${n[0]}" x="${n[1]}" y="${n[2]}" width="${n[3] - n[1]}" ` +
                  `height="${n[4] - n[2]}" fill="${n[5].match(/fill="([^"]*)"/)[1]}" stroke="#333"/>`;
      }
    }
    layer.innerHTML = markup;
    mark();
  }
  // The hits and the focused record, marked on the boxes drawn.
  function mark() {
    for (const node of layer.querySelectorAll('.hit, .focus')) node.classList.remove('hit', 'focus');
    for (const record of hits) document.getElementById(`n${record}`)?.classList.add('hit');
    if (focused) document.getElementById(`n${focused}`)?.classList.add('focus');
  }
  let pending = false;
  function show() {
    const w = map.clientWidth / view.scale;
    const h = map.clientHeight / view.scale;
    svg.setAttribute('viewBox', `${view.x} ${view.y} ${w} ${h}`);
    zoomText.textContent = `${Math.round(view.scale * 100)}%`;
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => { pending = false; draw(); });
  }
  const fitScale = () => Math.min(1, map.clientWidth / whole.w, map.clientHeight / whole.h);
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

  // The record's findings, ways on and text below the map.
  function showDetails(record) {
    const node = byRecord.get(record);
    if (!node) return;
    const details = document.getElementById('details');
    details.innerHTML = node[9];
    details.firstElementChild?.removeAttribute('id');  // the record's own section keeps its id
  }
  // Centres the map on a record's box and marks it; false when the map has none.
  function focusRecord(record) {
    const node = byRecord.get(record);
    if (!node) return false;
    if (view.scale < 0.5) view.scale = 1;
    view.x = (node[1] + node[3]) / 2 - map.clientWidth / view.scale / 2;
    view.y = (node[2] + node[4]) / 2 - map.clientHeight / view.scale / 2;
    focused = record;
    show();
    mark();
    const label = document.getElementById('focused');
    const link = document.createElement('a');
    link.href = `#r${record}`;
    link.textContent = `record ${record}`;
    label.replaceChildren('Showing ', link);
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

  // Findings, hits, boxes and ways on show their record on the map and below it.
  document.addEventListener('click', (e) => {
    if (e.defaultPrevented) return;
    const link = e.target.closest('a[data-record], a[href^="#r"]');
    if (!link) return;
    const record = Number(link.dataset.record ?? link.getAttribute('href').slice(2));
    if (!focusRecord(record)) return;
    e.preventDefault();
    showDetails(record);
    map.scrollIntoView({ block: 'nearest' });
  });

  const records = data.nodes.map((n) => ({
    record: n[0], name: n[6].toLowerCase(), label: n[6] ? `@${n[6]}` : '', words: n[7],
    text: n[8].toLowerCase(),
  }));
  // A number (or #N) finds that record; "@name" the records so named;
  // anything else names, then text, without regard to letter case.
  function search(query) {
    const q = query.trim().toLowerCase();
    if (q === '') return [];
    const number = /^#?(\d+)$/.exec(q);
    if (number) return records.filter((r) => r.record === Number(number[1]));
    if (q.startsWith('@')) return records.filter((r) => r.name.includes(q.slice(1)));
    const named = records.filter((r) => r.name.includes(q));
    return named.concat(records.filter((r) => !r.name.includes(q) && r.text.includes(q)));
  }
  const kListed = 200;
  function showHits(query) {
    const found = search(query);
    hits = new Set(found.map((h) => h.record));
    const list = document.getElementById('hits');
    list.replaceChildren(...found.slice(0, kListed).map((hit) => {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = `#r${hit.record}`;
      link.dataset.record = hit.record;
      link.textContent = `${hit.record}${hit.label ? ' ' + hit.label : ''}: ${hit.words}`;
      item.append(link);
      return item;
    }));
    const more = found.length > kListed ? ` (the first ${kListed} listed)` : '';
    document.getElementById('found').textContent =
      query.trim() === '' ? '' : found.length === 0 ? 'nothing found'
                          : `${found.length} found${more}`;
    mark();
    return found;
  }
  const input = document.getElementById('search');
  input.addEventListener('input', () => showHits(input.value));
  input.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter') return;
    const found = showHits(input.value);
    if (found.length > 0) {
      focusRecord(found[0].record);
      showDetails(found[0].record);
    }
  });

  const findingsList = document.getElementById('findings');
  const moreFindings = document.getElementById('more-findings');
  let findingsShown = 0;
  function listMoreFindings() {
    const next = data.findings.slice(findingsShown, findingsShown + kListed);
    findingsList.insertAdjacentHTML('beforeend', next.join(''));
    findingsShown += next.length;
    const left = data.findings.length - findingsShown;
    moreFindings.hidden = left === 0;
    moreFindings.textContent = `${Math.min(left, kListed)} more of ${left}`;
  }
  if (data.findings && findingsList) {
    moreFindings.onclick = listMoreFindings;
    listMoreFindings();
  }

  draw();
  show();
  window.storyMap = { focusRecord, search: (q) => showHits(q).map((h) => h.record),
                      view: () => ({ ...view }), drawn: () => layer.childElementCount,
                      ready: true };
})();
)js";

}  // namespace

// The text goes unescaped into a script element, so it must not contain that element's closing
// tag. It looks up its elements as soon as it runs, so it has to be written after the map, the
// tools and the map data. zoomAt keeps the point under the pointer still: with view.x 100, scale
// 1, the pointer at map x 300 and factor 1.25, view.x becomes 300 - 200 / 1.25 = 140, and the
// point stays 200 pixels from the left edge. A drag is cleared in a zero timeout so that the click
// following pointerup can still see that it moved.
const char* StoryMapScript() { return kScript; }
const char* StoryMapStyle() { return kStyle; }

}  // namespace tsuzuri::kit
