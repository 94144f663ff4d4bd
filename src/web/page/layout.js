// SPDX-License-Identifier: MIT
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

  // The largest whole zoom at which Form1 and the choice window beside it fit.
  function zoomFor(width, height) {
    const forced = Number(new URLSearchParams(location.search).get('zoom'));
    if (Number.isInteger(forced) && forced >= 1) return forced;
    const needW = (form1.client[0] + selectForm.client[0]) / kTwipsPerPixel;
    const needH = (form1.client[1] + kTitleBar) / kTwipsPerPixel;
    return Math.max(1, Math.floor(Math.min(width / needW, height / needH)));
  }

  let zoom = 1;
  function setZoom(z) {
    zoom = z;
    document.documentElement.style.setProperty('--z', String(z));
  }
  const px = (twips) => `${(twips / kTwipsPerPixel) * zoom}px`;

  function place(element, [left, top, width, height]) {
    element.style.left = px(left);
    element.style.top = px(top);
    if (width !== undefined) element.style.width = px(width);
    if (height !== undefined) element.style.height = px(height);
  }

  // The screen as the core sees it: the browser window in design twips.
  function screenTwips() {
    return {
      width: Math.floor(innerWidth / zoom) * kTwipsPerPixel,
      height: Math.floor(innerHeight / zoom) * kTwipsPerPixel,
    };
  }

  return { form1, selectForm, debugForm, kTitleBar, zoomFor, setZoom, place, px, screenTwips,
           get zoom() { return zoom; } };
})();
