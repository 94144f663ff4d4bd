// SPDX-License-Identifier: MIT
// @ts-check
// The window design as data: places and sizes in twips (15 to a pixel), turned
// into CSS pixels in one place, times the page's whole-pixel zoom.
'use strict';

const Layout = (() => {
  const kTwipsPerPixel = 15;
  const kTitleBar = 300;  // the caption bar drawn above Form1 and SelectForm

  const form1 = {
    client: [6510, 5970],
    design: [2100, 1710],
    controls: {
      Image1: [0, 0, 855, 3975],
      Image2: [5640, 0, 855, 3975],
      Shape2: [840, 3720, 4815, 255],
      Shape1: [120, 4080, 6255, 1815],
      MSG: [240, 4200, 6015, 1575],
      TBuf: [855, 135, 510, 270],
      MainCG: [840, 120, 4815, 3615],
      NextPage: [120, 5640, 6255, 255],
    },
  };
  const selectForm = {
    client: [3630, 4365],
    design: [3225, 1710],
    controls: {
      Label1: [0, 120, 3615, 495],
      SelectF: [0, 720, 3615, 360],
      Command1: [360, 3600, 2895, 735],
    },
  };
  // Probe 5 stands 45 twips higher than probes 3 and 4, as the design has it.
  const debugForm = {
    client: [11880, 1410],
    probes: [
      [45, 990, 1890, 45], [4005, 4950, 5850, 45], [8100, 9045, 9945, 45],
      [45, 990, 1890, 540], [4005, 4950, 5850, 540], [8100, 9045, 9945, 495],
      [45, 990, 1890, 1035],
    ],
    widths: [960, 825, 555],
    height: 375,
  };

  // Design pixels of each window with its caption bar, and of the gap the
  // core leaves between them.
  /** @type {[number, number]} */
  const kMainBox = [form1.client[0] / kTwipsPerPixel,
                    (form1.client[1] + kTitleBar) / kTwipsPerPixel];
  /** @type {[number, number]} */
  const kChoiceBox = [selectForm.client[0] / kTwipsPerPixel,
                      (selectForm.client[1] + kTitleBar) / kTwipsPerPixel];
  const kGap = 100 / kTwipsPerPixel;
  // A zoom below 1 is kept to this many steps a pixel, so small changes of the
  // viewport do not move every control by a fraction.
  const kScaleSteps = 64;

  /**
   * Where the windows go in a viewport of CSS pixels: the choice window beside
   * the main window, or below it when that shows both larger (a narrow portrait
   * screen). The zoom is whole where it fits, else the largest that fits; a
   * forced zoom (a whole number) is taken as it is. Pure: no DOM.
   * @param {{width: number, height: number}} viewport
   * @param {number} [forced]
   * @returns {{zoom: number, stacked: boolean, main: {left: number, top: number},
   *            choice: {left: number, top: number}}}
   */
  function arrange(viewport, forced = 0) {
    /** @type {[number, number]} */
    const beside = [kMainBox[0] + kGap + kChoiceBox[0], kMainBox[1]];
    /** @type {[number, number]} */
    const below = [kMainBox[0], kMainBox[1] + kGap + kChoiceBox[1]];
    const fit = ([w, h]) => Math.min(viewport.width / w, viewport.height / h);
    const stacked = viewport.height > viewport.width && fit(below) > fit(beside);
    const group = stacked ? below : beside;
    const zoom = Number.isInteger(forced) && forced >= 1 ? forced : zoomWithin(fit(group));
    const left = Math.floor((viewport.width - group[0] * zoom) / 2);
    const top = Math.floor((viewport.height - group[1] * zoom) / 2);
    const choice = stacked
      ? { left: left + Math.floor(((kMainBox[0] - kChoiceBox[0]) / 2) * zoom),
          top: top + Math.round((kMainBox[1] + kGap) * zoom) }
      : { left: left + Math.round((kMainBox[0] + kGap) * zoom), top };
    return { zoom, stacked, main: { left, top }, choice };
  }

  function zoomWithin(fit) {
    if (fit >= 1) return Math.floor(fit);
    return Math.max(1, Math.floor(fit * kScaleSteps)) / kScaleSteps;
  }

  // The page's own choice of zoom: ?zoom=N when given, else the largest that fits.
  function forcedZoom() {
    return Number(new URLSearchParams(location.search).get('zoom'));
  }

  let zoom = 1;
  /** @param {number} z */
  function setZoom(z) {
    zoom = z;
    document.documentElement.style.setProperty('--z', String(z));
  }
  // A length that follows --z, so a new zoom needs no control placed again;
  // text and borders are laid out at that size, not scaled as a picture.
  /** @param {number} twips */
  const px = (twips) => `calc(var(--z) * ${twips / kTwipsPerPixel}px)`;

  /**
   * @param {HTMLElement} element
   * @param {number[]} box left, top, width, height in twips (the last two optional)
   */
  function place(element, [left, top, width, height]) {
    element.style.left = px(left);
    element.style.top = px(top);
    if (width !== undefined) element.style.width = px(width);
    if (height !== undefined) element.style.height = px(height);
  }

  // The screen as the core sees it: the browser window in design twips.
  function screenTwips() {
    const z = Math.max(1, zoom);
    return {
      width: Math.floor(innerWidth / z) * kTwipsPerPixel,
      height: Math.floor(innerHeight / z) * kTwipsPerPixel,
    };
  }

  return { form1, selectForm, debugForm, kTitleBar, arrange, forcedZoom, setZoom, place, px,
           screenTwips,
           get zoom() { return zoom; } };
})();
