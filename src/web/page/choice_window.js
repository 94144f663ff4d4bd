// SPDX-License-Identifier: MIT
// @ts-check
// The choice window's combo box SelectF and 決定, and the guard that keeps a
// press meant for the page before it from deciding: for a short while after
// the window shows, and for a key held since before it (its auto-repeat), or a
// click whose press came before, nothing in the window decides.
'use strict';

const ChoiceWindow = (() => {
  const kGuardMs = 400;

  // How long after showing the window ignores deciding input: ?guard=MS, or kGuardMs.
  function guardMs() {
    const asked = new URLSearchParams(location.search).get('guard');
    const ms = asked === null ? NaN : Number(asked);
    return Number.isFinite(ms) && ms >= 0 ? ms : kGuardMs;
  }

  // The clock the guard reads: window.tsuzuriClock when a test gives one.
  /** @returns {number} */
  function now() {
    const clock = /** @type {any} */ (window).tsuzuriClock;
    return typeof clock === 'function' ? clock() : performance.now();
  }

  /**
   * @param {any} w the windows
   * @param {any} state the page's state (choiceOpen, items, entries, selected, ...)
   * @param {{push: (line: string) => void}} actions
   */
  function make(w, state, actions) {
    const list = makeList(w, state);
    const guard = makeGuard(w, state);
    // Once until the player asks again: a double-click or a second Enter must not
    // leave a decision behind for whatever comes after the choice.
    function decide() {
      if (!state.choiceOpen || state.decided) return;
      state.decided = true;
      list.close();
      actions.push(state.selected >= 0 ? `pick ${state.selected}` : 'decide');
    }
    listenToCombo(w, state, list, decide);
    w.select.decide.addEventListener('click', decide);
    listenToDoubleClicks(w, state, decide);
    return { ...list, decide, shown: guard.shown };
  }

  function makeList(w, state) {
    function render() {
      w.select.list.replaceChildren();
      state.items.forEach((/** @type {string} */ item, /** @type {number} */ i) => {
        const li = Windows.element('li', { role: 'option', text: item, id: `SelectF-${i}` },
                                   w.select.list);
        li.setAttribute('aria-selected', String(i === state.selected));
        li.addEventListener('click', (e) => {
          select(i);
          close();
          w.select.decide.focus();
          state.itemClickedAt = e.timeStamp;
        });
      });
      w.select.shown.textContent = state.selected >= 0 ? state.items[state.selected] : '';
      w.select.combo.setAttribute('aria-activedescendant',
                                  state.selected >= 0 ? `SelectF-${state.selected}` : '');
    }
    /** @param {number} i */
    function select(i) { state.selected = i; render(); }
    function open() {
      state.listOpen = true;
      w.select.list.hidden = false;
      w.select.combo.setAttribute('aria-expanded', 'true');
      w.select.combo.focus();
    }
    function close() {
      state.listOpen = false;
      w.select.list.hidden = true;
      w.select.combo.setAttribute('aria-expanded', 'false');
    }
    // A digit picks the item whose entry number it is, as the list would.
    /** @param {string} digit */
    function pickEntry(digit) {
      const i = state.entries.indexOf(digit);
      if (i < 0) return false;
      select(i);
      return true;
    }
    return { render, select, open, close, pickEntry };
  }

  // The open list starts on its first item, as the desktop's does: Enter there
  // with nothing picked yet takes entry 1.
  function listenToCombo(w, state, list, decide) {
    w.select.combo.addEventListener('click', () => (state.listOpen ? list.close() : list.open()));
    w.select.combo.addEventListener('keydown', (/** @type {KeyboardEvent} */ e) => {
      const n = state.items.length;
      if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        e.preventDefault();
        if (!state.listOpen && e.altKey) return list.open();
        if (!n) return;
        const step = e.key === 'ArrowDown' ? 1 : -1;
        list.select(state.selected < 0 ? (step > 0 ? 0 : n - 1) : (state.selected + step + n) % n);
      } else if (e.key === 'Enter') {
        e.preventDefault();
        if (e.repeat) return;
        if (state.listOpen && state.selected < 0 && n) list.select(0);
        decide();
      } else if (e.key === ' ' && state.listOpen) {
        e.preventDefault();
        list.close();
        w.select.decide.focus();
      } else if (e.key === 'Escape') {
        e.preventDefault();
        list.close();
      }
    });
  }

  // A double-click in the choice window decides; on an item, the first click
  // picked it and closed the list, so the second lands on whatever was under it.
  function listenToDoubleClicks(w, state, decide) {
    addEventListener('dblclick', (e) => {
      const onItem = e.timeStamp - state.itemClickedAt < 1000;
      if (state.choiceOpen && (onItem || w.select.win.contains(e.target))) decide();
    });
  }

  // Swallows, before anything in the window sees it, the input that may not decide.
  function makeGuard(w, state) {
    const ms = guardMs();
    let shownAt = -Infinity;
    let pressedSinceShown = false;
    const inGuard = () => now() - shownAt < ms;
    const inWindow = (/** @type {EventTarget | null} */ t) =>
      t instanceof Node && w.select.win.contains(t);
    const swallow = (/** @type {Event} */ e) => { e.preventDefault(); e.stopImmediatePropagation(); };
    addEventListener('keydown', (e) => {
      if (!state.choiceOpen || !inWindow(e.target)) return;
      const decides = e.key === 'Enter' || e.key === ' ';
      if (decides && (e.repeat || inGuard())) swallow(e);
    }, { capture: true });
    addEventListener('pointerdown', (e) => {
      if (!state.choiceOpen || !inWindow(e.target)) return;
      if (inGuard()) swallow(e);
      else pressedSinceShown = true;
    }, { capture: true });
    for (const type of ['click', 'dblclick']) {
      addEventListener(type, (e) => {
        // detail 0: a button pressed by a key, which the key's own guard judged
        const byKey = /** @type {MouseEvent} */ (e).detail === 0;
        if (!state.choiceOpen || byKey || !inWindow(e.target)) return;
        if (inGuard() || !pressedSinceShown) swallow(e);
      }, { capture: true });
    }
    return { shown() { shownAt = now(); pressedSinceShown = false; } };
  }

  return { make, kGuardMs };
})();
