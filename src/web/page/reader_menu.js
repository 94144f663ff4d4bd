// SPDX-License-Identifier: MIT
// @ts-check
// The reader's small control in the main window's caption bar (☰): the one way
// to the backlog on a touch-only screen, and the place of the reader's other
// commands. An entry shows only once something does it.
'use strict';

const ReaderMenu = (() => {
  // The entries in the order shown. Those without a `run` are places kept for
  // the reader library (saves, settings, skip, auto): hidden until it gives one.
  /** @type {{id: string, text: string, run?: () => void}[]} */
  const kEntries = [
    { id: 'Menu-backlog', text: '既読のページ' },
    { id: 'Menu-back', text: '前のページに戻る' },
    { id: 'Menu-save', text: 'セーブとロード' },
    { id: 'Menu-settings', text: '設定' },
    { id: 'Menu-skip', text: 'スキップ' },
    { id: 'Menu-auto', text: 'オート' },
    { id: 'Menu-restart', text: 'はじめから' },
  ];

  /**
   * @param {any} w the windows
   * @param {Object<string, () => void>} commands by entry id, for what works today
   */
  function make(w, commands) {
    const button = Windows.element('button', { id: 'MenuButton', className: 'menubox', text: '☰',
                                               'aria-label': 'メニュー',
                                               'aria-haspopup': 'menu',
                                               'aria-expanded': 'false' });
    button.tabIndex = -1;
    w.form1.bar.insertBefore(button, w.form1.close);
    const menu = Windows.element('ul', { id: 'Menu', role: 'menu', hidden: true,
                                         'aria-label': 'メニュー' }, document.body);
    const entries = kEntries.map((entry) => addEntry(menu, entry, commands[entry.id], close));
    button.hidden = !entries.some((li) => !li.hidden);
    function open() {
      const bar = w.form1.bar.getBoundingClientRect();
      menu.style.right = `${Math.max(0, innerWidth - bar.right)}px`;
      menu.style.top = `${bar.bottom}px`;
      menu.hidden = false;
      button.setAttribute('aria-expanded', 'true');
    }
    function close() {
      menu.hidden = true;
      button.setAttribute('aria-expanded', 'false');
    }
    button.addEventListener('click', (e) => {
      e.stopPropagation();
      if (menu.hidden) open(); else close();
    });
    // A tap anywhere else closes it, and does nothing more.
    addEventListener('pointerdown', (e) => {
      if (menu.hidden || menu.contains(/** @type {Node} */ (e.target)) || e.target === button) return;
      close();
    }, { capture: true });
    return { open, close, get isOpen() { return !menu.hidden; } };
  }

  /**
   * @param {HTMLElement} menu
   * @param {{id: string, text: string}} entry
   * @param {(() => void) | undefined} run
   * @param {() => void} close
   */
  function addEntry(menu, entry, run, close) {
    const li = Windows.element('li', { id: entry.id, role: 'menuitem', text: entry.text }, menu);
    li.hidden = !run;
    li.addEventListener('click', (e) => {
      e.stopPropagation();
      close();
      if (run) run();
    });
    return li;
  }

  return { make };
})();
