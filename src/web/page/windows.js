// SPDX-License-Identifier: MIT
// @ts-check
// The page's windows as HTML: Form1 with its controls, SelectForm, DebugForm
// and the message box. They only show what the core says and hand the reader's
// clicks and keys to the page as action lines.
'use strict';

const Windows = (() => {
  const $ = (id) => document.getElementById(id);

  function element(tag, props = {}, parent = null) {
    const e = document.createElement(tag);
    for (const [key, value] of Object.entries(props)) {
      if (key === 'text') e.textContent = value;
      else if (key.startsWith('aria-') || key === 'role') e.setAttribute(key, value);
      else e[key] = value;
    }
    if (parent) parent.appendChild(e);
    return e;
  }

  // A window: a caption bar (with a close box when asked) over its client area.
  /**
   * @param {string} id
   * @param {number[]} client width and height in twips
   * @param {{title?: string, closable?: boolean, label?: string}} [options]
   */
  function frame(id, client, { title = '   ', closable = false, label } = {}) {
    const win = element('div', { id, className: 'window', hidden: true,
                                 role: 'dialog', 'aria-label': label || title });
    const bar = element('div', { className: 'titlebar' }, win);
    element('span', { className: 'title', text: title }, bar);
    let close = null;
    if (closable) {
      close = element('button', { className: 'closebox', text: '×', 'aria-label': '閉じる' }, bar);
      close.tabIndex = -1;
    }
    const body = element('div', { className: 'client' }, win);
    body.dataset.width = client[0];
    body.dataset.height = client[1];
    $('Back01').appendChild(win);
    return { win, bar, body, close };
  }

  function gradient(id, falling, parent) {
    return element('div', { id, className: falling ? 'gradient falling' : 'gradient rising' },
                   parent);
  }

  function buildForm1() {
    const f = frame('Form1', Layout.form1.client, { closable: true, label: 'tsuzuri' });
    f.win.setAttribute('role', 'main');
    const c = Layout.form1.controls;
    const add = (name, e) => { Layout.place(e, c[name]); return e; };
    add('Image1', gradient('Image1', true, f.body));
    add('Image2', gradient('Image2', false, f.body));
    add('Shape2', element('div', { id: 'Shape2', className: 'shape olive' }, f.body));
    add('Shape1', element('div', { id: 'Shape1', className: 'shape frame' }, f.body));
    const msg = add('MSG', element('div', { id: 'MSG', role: 'log', 'aria-label': '本文',
                                            'aria-live': 'polite' }, f.body));
    const tbuf = add('TBuf', element('input', { id: 'TBuf', readOnly: true, hidden: true,
                                                tabIndex: -1, 'aria-label': 'TBuf' }, f.body));
    const cg = add('MainCG', element('div', { id: 'MainCG', role: 'img',
                                              'aria-label': '場面の絵' }, f.body));
    const next = add('NextPage', element('button', { id: 'NextPage', text: '▼',
                                                     'aria-label': '次のページ' }, f.body));
    return { ...f, msg, tbuf, cg, next };
  }

  function buildSelectForm() {
    const f = frame('SelectForm', Layout.selectForm.client, { label: '選択肢' });
    f.win.setAttribute('aria-modal', 'true');
    const c = Layout.selectForm.controls;
    const label = element('div', { id: 'Label1', text: '選 択 肢' }, f.body);
    Layout.place(label, c.Label1);
    const combo = element('div', { id: 'SelectF', role: 'combobox', tabIndex: 0,
                                   'aria-label': '選択肢', 'aria-expanded': 'false',
                                   'aria-controls': 'SelectF-list' }, f.body);
    Layout.place(combo, c.SelectF);
    const shown = element('span', { className: 'edit' }, combo);
    const list = element('ul', { id: 'SelectF-list', role: 'listbox', hidden: true,
                                 'aria-label': '選択肢' }, f.body);
    const [l, t, w, h] = c.SelectF;
    Layout.place(list, [l, t + h, w]);
    const decide = element('button', { id: 'Command1', text: '決定', 'aria-label': '決定' },
                           f.body);
    Layout.place(decide, c.Command1);
    return { ...f, combo, shown, list, decide };
  }

  function buildDebugForm() {
    const f = frame('DebugForm', Layout.debugForm.client, { label: 'Debug' });
    f.bar.hidden = true;
    const d = Layout.debugForm;
    const values = [];
    const names = [];
    d.probes.forEach(([label, value, name, top], i) => {
      const caption = element('div', { id: `Label1_${i}`, className: 'probe-label',
                                       text: `Debug${i + 1}` }, f.body);
      Layout.place(caption, [label, top, d.widths[0], d.height]);
      const v = element('input', { id: `Text1_${i}`, className: 'probe-value',
                                   'aria-label': `Debug${i + 1} の値` }, f.body);
      Layout.place(v, [value, top, d.widths[1], d.height]);
      const n = element('input', { id: `Text2_${i}`, className: 'probe-name',
                                   'aria-label': `Debug${i + 1} の変数名` }, f.body);
      Layout.place(n, [name, top, d.widths[2], d.height]);
      values.push(v);
      names.push(n);
    });
    return { ...f, values, names };
  }

  function buildMessageBox() {
    const f = frame('MsgBox', [4800, 1800], { title: 'tsuzuri', label: 'tsuzuri' });
    f.win.setAttribute('role', 'alertdialog');
    f.win.setAttribute('aria-modal', 'true');
    const text = element('div', { id: 'MsgBox-text' }, f.body);
    const ok = element('button', { id: 'MsgBox-ok', text: 'OK' }, f.body);
    f.win.setAttribute('aria-describedby', 'MsgBox-text');
    return { ...f, text, ok };
  }

  // Client sizes follow the zoom; the caption bar sits above the client area.
  function sizeFrames() {
    const bodies = /** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll('.client'));
    for (const body of bodies) {
      body.style.width = Layout.px(Number(body.dataset.width));
      body.style.height = Layout.px(Number(body.dataset.height));
    }
  }

  function build() {
    const windows = {
      form1: buildForm1(),
      select: buildSelectForm(),
      debug: buildDebugForm(),
      box: buildMessageBox(),
    };
    sizeFrames();
    return windows;
  }

  return { build, element };
})();
