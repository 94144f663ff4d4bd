// SPDX-License-Identifier: MIT
// @ts-check
// The page: loads the story's files into the player's file system, runs the
// player (tsuzuri_web.wasm) and is its windows. Query:
//   ?actions=URL        play the reader's part from an action file
//   ?start=N            begin at record N
//   ?set=NAME=VALUE     set a story variable first (repeatable)
//   ?zoom=N             a fixed whole-pixel zoom instead of the largest that fits
// Every event line goes to window.tsuzuri.events and the console;
// window.tsuzuri.done resolves with the exit line when the player ends;
// window.tsuzuri.waiting is true while it waits for the reader (a box included).
'use strict';

const kStoryDir = '/story';
const kRecords = 'msg.txt';

/** @type {any} */
const tsuzuri = (window.tsuzuri = { events: [], status: null });
let resolveDone;
tsuzuri.done = new Promise((resolve) => { resolveDone = resolve; });

// Action lines: from the file when scripted, else from the reader's input.
class ActionQueue {
  constructor(lines) {
    this.lines = lines;  // null: the reader plays
    this.queue = [];
    this.waiting = null;
  }
  get scripted() { return this.lines !== null; }
  push(line) {
    if (this.scripted) return;
    if (this.waiting) {
      const resolve = this.waiting;
      this.waiting = null;
      resolve(line);
    } else {
      this.queue.push(line);
    }
  }
  next() {
    if (this.scripted) {
      return Promise.resolve(this.lines.length ? this.lines.shift() : null);
    }
    if (this.queue.length) return Promise.resolve(this.queue.shift());
    return new Promise((resolve) => { this.waiting = resolve; });
  }
  takeClose() {
    const i = this.queue.indexOf('close');
    if (i < 0) return false;
    this.queue.splice(i, 1);
    return true;
  }
}

// The player breaks lines with a carriage return, which HTML shows as a space.
const lines = (text) => text.replace(/\r\n?/g, '\n');

function encodePath(path) { return path.split('/').map(encodeURIComponent).join('/'); }

async function fetchBytes(url, asked = fetch(url)) {
  const response = await asked;
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

async function loadActions(params) {
  if (!params.has('actions')) return null;
  const response = await fetch(params.get('actions'));
  if (!response.ok) throw new Error(`actions ${params.get('actions')}: ${response.status}`);
  const lines = (await response.text()).split('\n');
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

// The story's files. The player starts once msg.txt is in; every other file
// is in the player's file system from the start under its name (empty until it
// comes), so every name is found as before, and a reader of its bytes waits for
// it (arrived), fetched at once if it was not asked for yet. The rest come
// after the first page is shown (fetchRest).
class StoryFiles {
  constructor(names, records, folders = [], early = new Map()) {
    this.folders = folders;  // named by the story as media: made, so they read as folders
    this.asked = records;  // the response for msg.txt, asked for by index.html
    this.early = early;  // name -> response, asked for by index.html
    this.files = names.map((name) => ({ name, bytes: null, fetched: null, written: null }));
    this.byNode = new Map();  // file system node -> file still to come
    this.fs = null;
    this.failed = null;
  }
  fetch(file) {
    if (!file.fetched) {
      const url = `story/${encodePath(file.name)}`;
      const asked = file.name === kRecords ? this.asked : (this.early.get(file.name) ?? fetch(url));
      file.fetched = fetchBytes(url, asked).then((bytes) => { file.bytes = bytes; });
    }
    return file.fetched;
  }
  records() {
    const file = this.files.find((f) => f.name === kRecords);
    return file ? this.fetch(file) : Promise.resolve();
  }
  // Into the file system (the module's preRun), each file as far as it has come.
  write(fs, failed) {
    this.fs = fs;
    this.failed = failed;
    fs.mkdir(kStoryDir);
    const makeFolders = (parts) => {
      let dir = kStoryDir;
      for (const part of parts) {
        dir += `/${part}`;
        if (!fs.analyzePath(dir).exists) fs.mkdir(dir);
      }
    };
    for (const folder of this.folders) makeFolders(folder.split('/'));
    for (const file of this.files) {
      makeFolders(file.name.split('/').slice(0, -1));
      const path = `${kStoryDir}/${file.name}`;
      fs.writeFile(path, file.bytes ?? new Uint8Array());
      if (!file.bytes) this.byNode.set(fs.lookupPath(path).node, file);
    }
    fs.chdir(kStoryDir);
  }
  written(file) {
    if (!file.written) {
      file.written = this.fetch(file).then(() => {
        this.fs.writeFile(`${kStoryDir}/${file.name}`, file.bytes);
      });
      file.written.catch(this.failed);  // said once, however many wait for it
    }
    return file.written;
  }
  // Resolves once the file at path (as the player found it) holds its bytes.
  async arrived(path) {
    let node;
    try {
      node = this.fs.lookupPath(path, { follow: true }).node;
    } catch (e) {
      return;  // no such file: its reader says so
    }
    const file = this.byNode.get(node);
    if (file) await this.written(file);
  }
  fetchRest() { for (const file of this.byNode.values()) this.written(file); }
}

function startArguments(params) {
  const args = [];
  if (params.has('start')) args.push('--start', params.get('start'));
  for (const set of params.getAll('set')) args.push('--set', set);
  if (params.has('runaway-after')) args.push('--runaway-after', params.get('runaway-after'));
  return args;
}

// Where the windows stand: laid out by the page for the viewport (the core's
// places assume a screen as large as the windows), again on every change.
function relayout(w) {
  const at = Layout.arrange({ width: innerWidth, height: innerHeight },
                            w.readerZoom ? w.readerZoom() : Layout.forcedZoom());
  Layout.setZoom(at.zoom);
  document.body.classList.toggle('stacked', at.stacked);
  for (const [win, place] of [[w.form1.win, at.main], [w.select.win, at.choice]]) {
    win.style.left = `${place.left}px`;
    win.style.top = `${place.top}px`;
  }
}

function listenForViewport(w) {
  const again = () => relayout(w);
  addEventListener('resize', again);
  addEventListener('orientationchange', again);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', again);
}

function newPageState() {
  return { choiceOpen: false, boxOpen: false, ended: false,
           selected: -1, items: [], entries: [], listOpen: false, decided: false,
           itemClickedAt: -Infinity, firstPage: true, backlog: [],
           closeBox: null, timer: null, reader: null, readerZoom: 0 };
}

// The backlog: the pages the reader has seen, newest last, as the player's
// page history keeps them (each page once); asked of the player as it opens.
function makeBacklog(state, focusNext, actions) {
  const view = Windows.element('div', { id: 'Backlog', role: 'log', hidden: true,
                                        'aria-label': '既読のページ' }, document.body);
  function show() {
    view.replaceChildren(...state.backlog.map((p) => Windows.element('p', { text: lines(p) })));
    view.hidden = false;
    view.scrollTop = view.scrollHeight;
  }
  function toggle() {
    if (!view.hidden) {
      view.hidden = true;
      return focusNext();
    }
    actions.push('reader backlog');
  }
  view.addEventListener('click', toggle);
  return {
    toggle,
    show,
    open() { if (view.hidden) toggle(); },
    close() { if (!view.hidden) toggle(); },
  };
}

// Form1's input: a click or tap anywhere in the client area (▼ included) or
// the wheel turned down turns the page; the wheel up opens the backlog.
function listenToMain(w, state, turn, backlog) {
  // The second click of a double-click that decided a choice lands on whatever
  // the closed choice window uncovers: it is no click of its own.
  let lastClickInChoice = false;
  addEventListener('click', (e) => {
    e.continuesChoice = e.detail > 1 && lastClickInChoice;
    lastClickInChoice = w.select.win.contains(e.target);
  }, { capture: true });
  w.form1.body.addEventListener('click', (e) => {
    if (e.button === 0 && !e.continuesChoice) turn.nextPage();
  });
  w.form1.body.addEventListener('wheel', (e) => {
    if (e.deltaY > 0) turn.nextPage();
    else if (e.deltaY < 0 && !state.boxOpen) backlog.open();
  }, { passive: true });
  w.form1.close.addEventListener('click', turn.quit);
}

function listenToKeys(state, turn, choice, backlog, reader) {
  addEventListener('keydown', (e) => {
    // Taken by the choice list already: the Enter that decided must not also
    // turn the page that the decision has just shown.
    if (e.defaultPrevented) return;
    // A key held down turns one page (or decides once), not a run of them: its
    // repeats do not press the button that has the focus by then either.
    if (e.repeat) {
      const presses = e.key === 'Enter' || e.key === ' ';
      if (presses && !(e.target instanceof HTMLInputElement)) e.preventDefault();
      return;
    }
    if (e.ctrlKey && !e.altKey && !e.metaKey && (e.key === 'q' || e.key === 'Q')) {
      e.preventDefault();
      return turn.quit();
    }
    if (state.ended || state.boxOpen) return;
    if (e.target instanceof HTMLInputElement) return;
    if (reader.onKey(e)) {
      e.preventDefault();
      return;
    }
    if (state.choiceOpen) {
      if (e.key >= '1' && e.key <= '9' && !e.ctrlKey && !e.altKey && choice.pickEntry(e.key)) {
        e.preventDefault();
      }
      return;
    }
    if (e.key === 'Enter' || e.key === ' ' || e.key === 'PageDown' || e.key === 'ArrowRight') {
      e.preventDefault();
      turn.nextPage();
    } else if (e.key === 'b' || e.key === 'B' || e.key === 'PageUp') {
      e.preventDefault();
      backlog.toggle();
    }
  });
}

// Turning the page and closing the main window, as every input asks.
function makeTurns(w, state, actions, backlog) {
  return {
    // A page turned from the backlog closes it: the reader is back at the story.
    nextPage() {
      if (state.ended || state.choiceOpen || state.boxOpen || w.form1.next.hidden) return;
      backlog.close();
      actions.push('next');
    },
    // Closing the main window ends the player from any state, a box or a choice
    // waiting included.
    quit() {
      if (state.ended) return;
      if (state.closeBox) return state.closeBox(true);
      actions.push('close');
    },
  };
}

// The windows and what the player asks of them.
function makePage(w, actions, module, story) {
  const state = newPageState();
  const focusNext = () => { if (!w.form1.next.hidden) w.form1.next.focus(); };
  const choice = ChoiceWindow.make(w, state, actions);
  const backlog = makeBacklog(state, focusNext, actions);
  const turn = makeTurns(w, state, actions, backlog);
  const reader = ReaderPage.make({ w, state, actions, turn, backlog });
  state.reader = reader;
  w.readerZoom = () => state.readerZoom || Layout.forcedZoom();
  // The reader library's commands, each with its entry (none for an action file).
  ReaderMenu.make(w, actions.scripted ? { 'Menu-backlog': backlog.toggle } : {
    'Menu-backlog': backlog.toggle,
    'Menu-back': () => reader.command('key go-back'),
    'Menu-save': reader.openSlots,
    'Menu-settings': reader.openSettings,
    'Menu-skip': () => reader.command('key skip'),
    'Menu-auto': () => reader.command('key auto'),
    'Menu-restart': reader.startOver,
  });
  listenToMain(w, state, turn, backlog);
  listenToKeys(state, turn, choice, backlog, reader);
  w.debug.names.forEach((input, i) => {
    input.addEventListener('input', () => actions.push(`type ${i} ${input.value}`));
  });
  w.box.ok.addEventListener('click', () => { if (state.closeBox) state.closeBox(false); });
  listenForViewport(w);
  relayout(w);
  return {
    event(line) { tsuzuri.events.push(line); console.log(line); },
    reader: reader.calls,
    ...mainWindowCalls(w, state, story, focusNext),
    ...boxCalls(w, state, actions, focusNext),
    ...choiceCalls(w, state, choice, focusNext),
    ...watchCalls(w, state, actions),
    ...pictureCalls(w),
    storyFile(path) { return story.arrived(path); },
    deviceCommand(device, word, file) { PageAudio.command(device, word, file); },
    scripted() { return actions.scripted; },
    nextAction() {
      state.decided = false;
      return actions.next();
    },
    takeClose() { return actions.takeClose(); },
    boxShown() { return state.boxOpen; },
    end(code) { endPage(state, code); },
  };
}

function mainWindowCalls(w, state, story, focusNext) {
  const back = () => document.getElementById('Back01');
  return {
    showPage(caption) { w.form1.msg.textContent = lines(caption); },
    refresh(caption, pending) {
      w.form1.msg.textContent = lines(caption);
      w.form1.tbuf.value = pending;
      if (state.firstPage) {
        state.firstPage = false;
        requestAnimationFrame(() => setTimeout(() => {
          story.fetchRest();
          PageAudio.afterFirstPage();
          keepOffline();
        }, 0));
      }
    },
    setPendingVisible(visible) { w.form1.tbuf.hidden = !visible; },
    setNextPageVisible(visible) {
      w.form1.next.hidden = !visible;
      if (visible && !state.choiceOpen && !state.boxOpen) focusNext();
    },
    placeMain() { relayout(w); },
    showMain() {
      w.form1.win.hidden = false;
      document.getElementById('loading').hidden = true;
      tsuzuri.shown = performance.now();
      focusNext();
    },
    showBackdrop() { back().hidden = false; },
    screenSize() { return Layout.screenTwips(); },
    setBackdropEnabled(enabled) { back().classList.toggle('disabled', !enabled); },
    hideBackdrop() { back().classList.add('gone'); },
  };
}

function boxCalls(w, state, actions, focusNext) {
  return {
    showBox(text) {
      if (actions.scripted) return Promise.resolve(false);
      state.boxOpen = true;
      w.box.text.textContent = lines(text);
      w.box.win.hidden = false;
      document.getElementById('loading').hidden = true;
      w.box.ok.focus();
      return new Promise((resolve) => {
        state.closeBox = (quitting) => {
          state.closeBox = null;
          state.boxOpen = false;
          w.box.win.hidden = true;
          resolve(quitting);
          if (!quitting) focusNext();
        };
      });
    },
  };
}

function choiceCalls(w, state, choice, focusNext) {
  return {
    showChoice(items, entries) {
      state.items = items;
      state.entries = entries;
      state.selected = -1;
      state.choiceOpen = true;
      choice.render();
      w.select.win.hidden = false;
      choice.shown();
      document.getElementById('loading').hidden = true;
    },
    openChoiceList() { state.selected = -1; choice.render(); choice.open(); },
    focusDecide() { choice.close(); w.select.decide.focus(); },
    placeChoice() { relayout(w); },
    closeChoice() {
      state.choiceOpen = false;
      choice.close();
      w.select.win.hidden = true;
      focusNext();
    },
  };
}

function watchCalls(w, state, actions) {
  return {
    showWatch() {
      if (!w.debug.win.hidden) return;
      w.debug.win.style.left = '0px';
      w.debug.win.style.top = '0px';
      w.debug.win.hidden = false;
      if (!actions.scripted) state.timer = setInterval(() => actions.push('timer'), 1000);
    },
    setValueBox(probe, value) { w.debug.values[probe].value = value; },
  };
}

function pictureCalls(w) {
  return {
    async showPicture(bytes) {
      const url = URL.createObjectURL(new Blob([bytes]));
      const img = new Image();
      img.src = url;
      try {
        await img.decode();
      } catch (e) {
        URL.revokeObjectURL(url);
        return null;
      }
      img.alt = '';
      img.style.width = Layout.px(img.naturalWidth * 15);
      img.style.height = Layout.px(img.naturalHeight * 15);
      const old = w.form1.cg.querySelector('img');
      if (old) URL.revokeObjectURL(old.src);
      w.form1.cg.replaceChildren(img);
      return { width: img.naturalWidth, height: img.naturalHeight };
    },
    clearPicture() { w.form1.cg.replaceChildren(); },
  };
}

// The player has ended: at the story's end, after × or Ctrl+Q, or on an error.
function endPage(state, code) {
  state.ended = true;
  tsuzuri.ended = performance.now();
  tsuzuri.status = code;
  if (state.timer) clearInterval(state.timer);
  PageAudio.stopAll();
  document.body.classList.add('ended');
  const reader = state.reader;
  Ending.show({
    playAgain: reader ? reader.startOver : undefined,
    continueFromSave: reader && reader.hasSave ? () => location.reload() : undefined,
  });
  const last = tsuzuri.events[tsuzuri.events.length - 1];
  resolveDone(last && last.startsWith('{"ev":"exit"') ? last : null);
}

// The player's code, compiled as it came (index.html asked for it). A server
// that does not call it application/wasm gets it compiled from its bytes.
function compiledPlayer(start) {
  return start.player.catch(async () => {
    const r = await start.wasm;
    if (!r.ok) throw new Error(`tsuzuri_web.wasm: ${r.status}`);
    return WebAssembly.compile(await r.arrayBuffer());
  });
}

async function main() {
  const start = window.tsuzuriStart;
  const player = compiledPlayer(start);
  const params = new URLSearchParams(location.search);
  const windows = Windows.build();
  relayout(windows);
  const [site, actionLines] = await Promise.all([
    start.site,
    loadActions(params),
  ]);
  const story = new StoryFiles(site.files, start.records, site.folders,
                               await start.early.catch(() => undefined));
  await story.records();
  const actions = new ActionQueue(actionLines);
  // True while the player waits for the reader's next input or for a message
  // box to be closed (tests read it so a key is never sent while a page is
  // still being drawn).
  Object.defineProperty(tsuzuri, 'waiting', {
    get: () => actions.waiting !== null || module.page.boxShown(),
  });
  const module = {
    arguments: startArguments(params),
    instantiateWasm: (imports, receive) => {
      player.then((compiled) => WebAssembly.instantiate(compiled, imports)
        .then((instance) => receive(instance, compiled)))
        .catch(failed);
      return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    preRun: [() => story.write(module.FS, cannotLoad)],
  };
  module.page = makePage(windows, actions, module, story);
  PageAudio.setup({
    read: async (path) => {
      await story.arrived(path);
      try { return module.FS.readFile(path); } catch (e) { return null; }
    },
    music: site.music,
    sound: site.sound,
    soundfont: site.soundfont ? encodePath(site.soundfont) : null,
  });
  tsuzuri.audio = PageAudio;
  await TsuzuriCore(module);
}

// The site kept for visits without a network (sw.js), asked for once the first
// page is shown so that it never holds that page up. A page opened from a file
// has no service worker: it plays as before.
function keepOffline() {
  if (!('serviceWorker' in navigator) || !isSecureContext) return;
  tsuzuri.offline = navigator.serviceWorker.register('sw.js')
    .then(() => navigator.serviceWorker.ready)
    .then(() => true, (e) => { console.warn('tsuzuri: offline copy:', e); return false; });
}

// A failure the player could not report itself still ends the page's run.
function failed(e) {
  if (tsuzuri.status !== null) return;
  console.error('tsuzuri:', e);
  tsuzuri.status = -1;
  resolveDone(null);
}
addEventListener('error', (e) => failed(e.error || e.message));
addEventListener('unhandledrejection', (e) => failed(e.reason));

function cannotLoad(e) {
  console.error('tsuzuri:', e);
  const loading = document.getElementById('loading');
  loading.textContent = `読み込めませんでした: ${e.message}`;
  loading.hidden = false;
  tsuzuri.status = -1;
  resolveDone(null);
}

main().catch(cannotLoad);
