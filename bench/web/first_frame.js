// The first frame of a page by the page's own marks, the same in the game's
// page and in the floor pages, in every engine: a script run before the
// page's own scripts notes performance.now() when the first picture element
// has loaded (the start-up picture; the floor's one PNG) and when the first
// picture is put on a canvas (the module's first frame; the floor's put),
// and for each the callback of the animation frame after it, the frame in
// which the browser presents it. First contentful paint is not used: it
// comes in steps of 4 ms in Chromium, a large part of a first frame here.
//
// Used by measure.js (Chromium) and engines.js (each engine).
'use strict';

function marks() {
  const m = globalThis.keldaFirstFrame = { picture: -1, pictureAsked: -1, pictureIn: -1, pictureShown: -1, put: -1, putShown: -1 };
  const shown = (key) => requestAnimationFrame(() => { m[key] = performance.now(); });
  document.addEventListener('load', (e) => {
    if (m.picture < 0 && e.target && e.target.tagName === 'IMG') {
      m.picture = performance.now();
      // When the picture was asked for and when its last byte came: what its
      // load then waited for was the page's thread.
      const fetched = performance.getEntriesByName(e.target.currentSrc || e.target.src)[0];
      m.pictureAsked = fetched ? fetched.startTime : -1;
      m.pictureIn = fetched ? fetched.responseEnd : -1;
      shown('pictureShown');
    }
  }, true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const result = put.apply(this, args);
    if (m.put < 0) {
      m.put = performance.now();
      shown('putShown');
    }
    return result;
  };
}
const MARKS = `(${marks})();`;

// Waits on `page` (an engine's page, MARKS added before it loaded) for the
// marks that `want` names ('picture', 'put') and gives them in ms after
// navigation: { picture, pictureAsked, pictureIn, pictureShown, put, putShown }
// (pictureAsked, pictureIn: the picture asked for, its last byte in, where
// the engine tells them).
async function firstFrames(page, want, timeout = 20000) {
  await page.waitForFunction((keys) => {
    const m = globalThis.keldaFirstFrame;
    return m && keys.every((k) => m[`${k}Shown`] >= 0);
  }, { timeout, polling: 10 }, want);
  return page.evaluate(() => globalThis.keldaFirstFrame);
}

// Per-round ratios and their median: `rounds` of { game, floor } pairs.
function medianRatio(rounds) {
  const r = rounds.map(({ game, floor }) => game / floor).sort((a, b) => a - b);
  return r.length ? r[Math.floor(r.length / 2)] : NaN;
}

module.exports = { MARKS, firstFrames, medianRatio };
