// SPDX-License-Identifier: MIT
// @ts-check
// What the page says once the player has ended, at the story's end or after ×:
// that the story has ended, with "play again" (a fresh start of the page) and
// a place for "continue from the last save", hidden until saves exist.
// The panel is announced when it shows; Tab, a click or a tap reaches its buttons.
'use strict';

const Ending = (() => {
  /**
   * @param {{continueFromSave?: () => void, playAgain?: () => void}} [hooks]
   */
  function show(hooks = {}) {
    if (document.getElementById('Ending')) return;
    const panel = Windows.element('div', { id: 'Ending', role: 'dialog',
                                           'aria-label': '物語の終わり' }, document.body);
    Windows.element('p', { id: 'Ending-text', text: '物語は終わりました。' }, panel);
    const again = Windows.element('button', { id: 'Ending-again', text: 'はじめから遊ぶ' }, panel);
    again.addEventListener('click', hooks.playAgain || (() => location.reload()));
    const resume = Windows.element('button', { id: 'Ending-continue',
                                               text: '最後のセーブから続ける' }, panel);
    resume.hidden = !hooks.continueFromSave;
    if (hooks.continueFromSave) resume.addEventListener('click', hooks.continueFromSave);
    panel.setAttribute('aria-describedby', 'Ending-text');
    // The panel takes the focus, not the button: a key pressed to turn the last
    // page must not start the story again.
    panel.tabIndex = -1;
    panel.focus();
  }

  return { show };
})();
