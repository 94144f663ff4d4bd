// SPDX-License-Identifier: MIT
// How long the page takes to answer the mouse on ▼ while its music plays: a
// key starts the music, then ▼ is clicked 8 times, 250 ms apart, by the mouse
// itself. Each answer runs from the click's own time stamp to the next change
// of MSG; the longest task of the page's thread is kept too.
export async function clickLatency(page, waitReady) {
  await page.evaluate(() => {
    const probe = (window.latencyProbe = { clicked: 0, answers: [], longest: 0 });
    addEventListener('click', (e) => { probe.clicked = e.timeStamp; }, { capture: true });
    new MutationObserver(() => probe.answers.push(performance.now() - probe.clicked))
      .observe(document.getElementById('MSG'), { childList: true, characterData: true, subtree: true });
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) probe.longest = Math.max(probe.longest, e.duration);
    }).observe({ type: 'longtask' });
  });
  const button = await page.locator('#NextPage').boundingBox();
  await page.keyboard.press('Shift');  // the music starts
  // The mouse's own clicks, which wait for nothing in the page.
  for (let i = 0; i < 8; ++i) {
    await new Promise((resolve) => setTimeout(resolve, 250));
    await page.mouse.click(button.x + button.width / 2, button.y + button.height / 2);
  }
  await waitReady(page);
  return page.evaluate(() => window.latencyProbe);
}
