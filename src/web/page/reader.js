// SPDX-License-Identifier: MIT
// @ts-check
// The page's side of the reader's comforts. Every rule (what is saved, what a
// load refuses, what skip turns, how long auto waits, what the keys do) is the
// reader library's, in the player: the page keeps the text it is given under
// its names in the browser, draws the save screen, the backlog, the settings
// and the notes, and hands the reader's choices back as "reader ..." lines.
'use strict';

const ReaderPage = (() => {
  const kFreshFlag = 'tsuzuri-fresh';
  const kNoteMs = 3000;
  const kThumbnail = [160, 120];
  // A file is read no further than this and a byte: the library refuses any
  // save larger (kMaxSaveBytes), so a huge file is never read whole.
  const kMaxImportBytes = 8 << 20;

  /** @param {string} text */
  function base64Bytes(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  /** The reader's keys, by their portable names (the key map's data). */
  async function loadKeys() {
    try {
      const response = await fetch('reader_keys.json');
      if (!response.ok) return new Map();
      /** @type {{action: string, keys: string[]}[]} */
      const table = await response.json();
      const byKey = new Map();
      for (const entry of table) for (const key of entry.keys) byKey.set(key, entry.action);
      return byKey;
    } catch (e) {
      return new Map();
    }
  }

  const kKeyNames = { ' ': 'Space', Enter: 'Return', PageUp: 'PgUp', PageDown: 'PgDown',
                      ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down',
                      Escape: 'Esc' };

  /**
   * A key press as the key map writes it: "Ctrl+Q", "PgUp", "Backspace", "F2", "[".
   * @param {KeyboardEvent} e
   */
  function keyName(e) {
    let key = kKeyNames[e.key] || e.key;
    if (e.code === 'NumpadEnter') key = 'Enter';
    if (key.length === 1) key = key.toUpperCase();
    return (e.ctrlKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '') + key;
  }

  /**
   * @param {{w: any, state: any, actions: any, turn: any, backlog: any}} page
   */
  function make({ w, state, actions, turn, backlog }) {
    let keys = new Map();
    loadKeys().then((k) => { keys = k; });
    /** @type {any} */
    let now = { hasSave: false };
    let pendingImport = null;
    let autoTimer = null;
    const note = Windows.element('div', { id: 'ReaderNote', role: 'status', hidden: true },
                                 document.body);
    let noteTimer = null;
    const restart = Windows.element('button', { id: 'FromBeginning', text: 'はじめから',
                                                hidden: true }, document.body);
    restart.addEventListener('click', startOver);
    const slots = makeSlotScreen();
    const settings = makeSettings();

    // Back to where the reader's keys go: the choice's list, else ▼.
    function refocus() {
      const target = document.getElementById(state.choiceOpen ? 'SelectF' : 'NextPage');
      if (target && !target.hidden) target.focus();
    }
    function startOver() {
      try { sessionStorage.setItem(kFreshFlag, '1'); } catch (e) { /* storage is off */ }
      location.reload();
    }
    function command(line) { actions.push(`reader ${line}`); }

    // The save screen: every slot with its thumbnail, time and first line.
    function makeSlotScreen() {
      const view = Windows.element('div', { id: 'Slots', role: 'dialog', hidden: true,
                                            'aria-label': 'セーブとロード' }, document.body);
      const tools = Windows.element('div', { className: 'tools' }, view);
      const list = Windows.element('ol', { id: 'Slots-list' }, view);
      const exportButton = Windows.element('button', { id: 'Slots-export',
                                                       text: 'ファイルに書き出す' }, tools);
      const importButton = Windows.element('button', { id: 'Slots-import',
                                                       text: 'ファイルから読み込む' }, tools);
      const close = Windows.element('button', { id: 'Slots-close', text: '閉じる' }, tools);
      const file = Windows.element('input', { id: 'Slots-file', type: 'file', hidden: true,
                                              accept: '.json,application/json' }, view);
      exportButton.addEventListener('click', () => command('export'));
      importButton.addEventListener('click', () => file.click());
      file.addEventListener('change', async () => {
        const chosen = file.files && file.files[0];
        if (!chosen) return;
        pendingImport = new Uint8Array(await chosen.slice(0, kMaxImportBytes + 1).arrayBuffer());
        file.value = '';
        view.hidden = true;
        command('import');
      });
      close.addEventListener('click', () => { view.hidden = true; refocus(); });
      /** @param {any[]} entries */
      function show(entries) {
        list.replaceChildren(...entries.map(slotItem));
        view.hidden = false;
      }
      function slotItem(slot) {
        const li = Windows.element('li', { id: `Slot-${slot.name}`, className: 'slot' });
        const picture = Windows.element('img', { alt: '', width: kThumbnail[0] / 2,
                                                 height: kThumbnail[1] / 2 }, li);
        if (slot.thumbnail) picture.src = `data:image/png;base64,${slot.thumbnail}`;
        else picture.style.visibility = 'hidden';
        const title = slot.number ? `${slot.number}` : (slot.name === 'auto' ? 'オート' : 'クイック');
        const when = slot.saved ? new Date(slot.savedMs).toLocaleString('ja-JP') : (slot.problem || '空き');
        Windows.element('span', { className: 'slot-text',
                                  text: `${title}  ${when}\n${(slot.firstLine || '').trim()}` }, li);
        if (slot.number) {
          const save = Windows.element('button', { className: 'slot-save', text: 'セーブ' }, li);
          save.addEventListener('click', () => command(`save ${slot.name}`));
        }
        const load = Windows.element('button', { className: 'slot-load', text: 'ロード',
                                                 disabled: !slot.saved }, li);
        load.addEventListener('click', () => { view.hidden = true; command(`load ${slot.name}`); });
        return li;
      }
      return { show, get isOpen() { return !view.hidden; }, close() { view.hidden = true; } };
    }

    // The settings the library keeps: the volumes and what skip turns.
    function makeSettings() {
      const view = Windows.element('div', { id: 'Settings', role: 'dialog', hidden: true,
                                            'aria-label': '設定' }, document.body);
      /** @type {Object<string, HTMLInputElement>} */
      const sliders = {};
      for (const [name, text] of [['volume', '音量'], ['music', '音楽'], ['sound', '効果音']]) {
        const label = Windows.element('label', { text }, view);
        const input = Windows.element('input', { id: `Settings-${name}`, type: 'range',
                                                 min: 0, max: 100, step: 10 }, label);
        input.addEventListener('change', () => command(`set ${name} ${input.value}`));
        sliders[name] = input;
      }
      const skipLabel = Windows.element('label', { text: '未読のページも飛ばす' }, view);
      const skipAll = Windows.element('input', { id: 'Settings-skip', type: 'checkbox' }, skipLabel);
      skipAll.addEventListener('change', () => command(`set skip ${skipAll.checked ? 'all' : 'read'}`));
      const close = Windows.element('button', { id: 'Settings-close', text: '閉じる' }, view);
      close.addEventListener('click', () => { view.hidden = true; refocus(); });
      return {
        open() { view.hidden = false; },
        show(s) {
          sliders.volume.value = s.volume;
          sliders.music.value = s.musicVolume;
          sliders.sound.value = s.soundVolume;
          skipAll.checked = s.skipAll;
        },
      };
    }

    function zoom(step) {
      // Whole zooms from 1 up to the largest that fits, so the windows stay in view.
      const at = Layout.zoom;
      const fits = Layout.arrange({ width: innerWidth, height: innerHeight }, 0).zoom;
      const most = Math.max(1, Math.min(4, Math.floor(fits)));
      const whole = step === 0 ? 0
        : Math.max(1, Math.min(most, (step > 0 ? Math.floor(at) : Math.ceil(at)) + step));
      state.readerZoom = whole;
      dispatchEvent(new Event('resize'));
    }

    // What the page does itself of the key map: drawing and the page's own
    // turns; the rest goes to the player.
    const kOwn = {
      'next-page': null,
      backlog: null,
      quit: null,
      'zoom-in': () => zoom(1),
      'zoom-out': () => zoom(-1),
      'zoom-reset': () => zoom(0),
      'full-screen': () => {
        if (document.fullscreenElement) document.exitFullscreen();
        else document.documentElement.requestFullscreen().catch(() => {});
      },
      settings: () => settings.open(),
    };

    /** @param {KeyboardEvent} e  true when the key was the reader's. */
    function onKey(e) {
      const action = keys.get(keyName(e));
      if (!action || (action in kOwn && !kOwn[action])) return false;
      if (kOwn[action]) kOwn[action]();
      else command(`key ${action}`);
      return true;
    }

    const calls = {
      read(name) {
        try { return localStorage.getItem(name); } catch (e) { return null; }
      },
      write(name, text) {
        try {
          localStorage.setItem(name, text);
          return true;
        } catch (e) {
          return false;
        }
      },
      siteAddress() { return location.origin + location.pathname.replace(/[^/]*$/, ''); },
      freshStart() {
        try {
          const fresh = sessionStorage.getItem(kFreshFlag) === '1';
          sessionStorage.removeItem(kFreshFlag);
          return fresh;
        } catch (e) {
          return false;
        }
      },
      thumbnail() { return thumbnailOf(w); },
      note(text) {
        note.textContent = text;
        note.hidden = false;
        clearTimeout(noteTimer);
        noteTimer = setTimeout(() => { note.hidden = true; }, kNoteMs);
      },
      backlog(pages) {
        state.backlog = pages;
        backlog.show();
      },
      showSlots(entries) { slots.show(entries); },
      state(s) {
        now = s;
        PageAudio.setLevels(s.music, s.sound);
        restart.hidden = !s.resumed;
        document.body.classList.toggle('skipping', s.skip);
        document.body.classList.toggle('auto', s.auto);
        settings.show(s);
      },
      download(name, bytes) {
        const url = URL.createObjectURL(new Blob([bytes], { type: 'application/json' }));
        const a = Windows.element('a', { href: url, download: name }, document.body);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(url), 0);
      },
      takeImport() {
        const bytes = pendingImport;
        pendingImport = null;
        return bytes;
      },
      autoTurnAfter(ms) {
        clearTimeout(autoTimer);
        if (ms >= 0) autoTimer = setTimeout(() => turn.nextPage(), ms);
      },
    };

    return {
      calls,
      onKey,
      command,
      startOver,
      openSlots: () => command('slots'),
      openSettings: () => settings.open(),
      get hasSave() { return now.hasSave; },
    };
  }

  // The main window drawn small: its picture and the start of its text.
  function thumbnailOf(w) {
    const canvas = document.createElement('canvas');
    [canvas.width, canvas.height] = kThumbnail;
    const g = canvas.getContext('2d');
    g.fillStyle = '#000040';
    g.fillRect(0, 0, canvas.width, canvas.height);
    const img = w.form1.cg.querySelector('img');
    if (img && img.naturalWidth) {
      const scale = Math.min(canvas.width / img.naturalWidth, canvas.height / img.naturalHeight);
      const width = img.naturalWidth * scale;
      const height = img.naturalHeight * scale;
      g.drawImage(img, (canvas.width - width) / 2, (canvas.height - height) / 2, width, height);
    }
    g.fillStyle = 'rgba(0, 0, 0, 0.55)';
    g.fillRect(0, canvas.height - 30, canvas.width, 30);
    g.fillStyle = '#fff';
    g.font = '10px IPAGothic, sans-serif';
    const text = (w.form1.msg.textContent || '').split('\n').filter((l) => l.trim());
    text.slice(0, 2).forEach((line, i) => g.fillText(line.slice(0, 14), 4, canvas.height - 18 + i * 12));
    return base64Bytes(canvas.toDataURL('image/png').split(',')[1]);
  }

  return { make, keyName };
})();
