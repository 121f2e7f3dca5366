// The picture on the screen, read back in device pixels: at each viewport
// and density the page shows it at the factor that a picture set draws
// sharply (a tablet at 2 and a phone held sideways at 3 both get factor 4,
// drawn from the 4x set, not 5 from the 1:1 set), and every picture pixel is
// exactly that many device pixels at a whole device pixel, at fractional
// densities too: the screen equals the composer's picture at that factor
// enlarged, pixel for pixel. A phone held upright whose sharp factor would
// leave more than 15 % of its width unused gets the next larger set scaled
// down smoothly to its width. A change of the density alone is followed.
'use strict';
const { run, clock, enlarged } = require('./lib/harness');

const W = 373, H = 229;

// An emulated density (headless Chromium's, at least) sends no change to the page's media
// queries; this stand-in for matchMedia, put in before the page's script,
// sends it as a browser does when the window goes to a screen of another
// density: to every query on the resolution whose answer has changed.
const DENSITY_NOTICE = `(() => {
  const real = window.matchMedia.bind(window), queries = [];
  window.matchMedia = (text) => {
    const q = real(text);
    if (!/resolution/.test(text)) return q;
    const entry = { q, was: q.matches, listeners: [] };
    queries.push(entry);
    const add = q.addEventListener.bind(q), remove = q.removeEventListener.bind(q);
    q.addEventListener = (type, f) => { if (type === 'change') entry.listeners.push(f); add(type, f); };
    q.removeEventListener = (type, f) => { entry.listeners = entry.listeners.filter((g) => g !== f); remove(type, f); };
    return q;
  };
  globalThis.keldaDensityChanged = () => {
    for (const e of queries.slice()) {
      if (e.q.matches === e.was) continue;
      e.was = e.q.matches;
      for (const f of e.listeners.slice()) f(new Event('change'));
    }
  };
})()`;

// The screen against the composer's start-up picture at `factor` from the set
// drawn at `set` times.
async function compare(t, page, what, factor, set) {
  await page.waitForFunction((w) => document.getElementById('kelda').width === w, { timeout: 20000 }, W * set)
    .catch(() => t.check(false, `${what}: the canvas never took the set drawn at ${set} times`));
  await clock.idle(page);
  const place = await page.evaluate(() => {
    const r = document.getElementById('kelda').getBoundingClientRect(), d = devicePixelRatio;
    return { x: r.left * d, y: r.top * d, w: r.width * d, h: r.height * d };
  });
  // Within the engine's own layout units (Firefox's are 1/60 of a CSS pixel);
  // the screen's pixels below say the rest.
  t.check(Math.abs(place.w - W * factor) < 0.05 && Math.abs(place.h - H * factor) < 0.05,
          `${what}: the picture is ${place.w} x ${place.h} device pixels, not ${W * factor} x ${H * factor}`);
  t.check(Math.abs(place.x - Math.round(place.x)) < 0.05 && Math.abs(place.y - Math.round(place.y)) < 0.05,
          `${what}: the picture lies at (${place.x}, ${place.y}), not on a whole device pixel`);
  const start = t.reference([], set).end;
  t.same(await t.canvasShot(page), factor === set ? start : enlarged(start, factor / set), `${what} on the screen`);
}

run(async (t) => {
  const server = await t.serve(t.site);
  const cases = [
    { what: 'a tablet, 1024 x 768 at 2', viewport: [1024, 768, 2], factor: 4, set: 4 },
    { what: 'a phone held sideways, 844 x 390 at 3', viewport: [844, 390, 3], factor: 4, set: 4 },
    { what: 'a laptop, 1920 x 1080 at 1.5', viewport: [1920, 1080, 1.5], factor: 6, set: 3 },
    { what: '601 x 377 at 1.25', viewport: [601, 377, 1.25], factor: 2, set: 2 },
    { what: '777 x 555 at 1.75', viewport: [777, 555, 1.75], factor: 3, set: 3 },
  ];
  for (const c of cases) {
    const [width, height, deviceScaleFactor] = c.viewport;
    if (!Number.isInteger(deviceScaleFactor) && !t.browser.can.fractionalDensity) {
      t.note(`no case at ${c.what}: the engine draws at whole device pixels per CSS pixel only`);
      continue;
    }
    const page = await t.open(server.url, { viewport: { width, height, deviceScaleFactor } });
    await compare(t, page, c.what, c.factor, c.set);
    await t.clean(page, c.what);
    await page.close();
  }
  // Phones held upright: where the sharp factor (2) would leave more than
  // 15 % of the width unused, the 3x set scaled down smoothly to the width,
  // the canvas holding it as the composer draws it; where factor 3 fills
  // the width but 4.4 %, factor 3 as above.
  const upright = [
    { what: 'a phone upright, 412 x 915 at 2.625', viewport: [412, 915, 2.625], width: 1082 },
    { what: 'a phone upright, 360 x 640 at 3', viewport: [360, 640, 3], width: 1080 },
    { what: 'a phone upright, 390 x 844 at 3', viewport: [390, 844, 3], factor: 3 },
  ];
  for (const c of upright) {
    const [width, height, deviceScaleFactor] = c.viewport;
    if (!Number.isInteger(deviceScaleFactor) && !t.browser.can.fractionalDensity) {
      t.note(`no case at ${c.what}: the engine draws at whole device pixels per CSS pixel only`);
      continue;
    }
    let page;
    try {
      page = await t.open(server.url, { viewport: { width, height, deviceScaleFactor } });
    } catch (e) {
      if (!e.cannot) throw e;
      t.note(`no case at ${c.what}: ${e.message}`);
      continue;
    }
    if (c.factor) {
      await compare(t, page, c.what, c.factor, c.factor);
    } else {
      await page.waitForFunction((w) => document.getElementById('kelda').width === w, { timeout: 20000 }, 3 * W)
        .catch(() => t.check(false, `${c.what}: the canvas never took the 3x set`));
      await clock.idle(page);
      const look = await page.evaluate(() => {
        const c = document.getElementById('kelda'), r = c.getBoundingClientRect(), d = devicePixelRatio;
        return { w: r.width * d, h: r.height * d, rendering: getComputedStyle(c).imageRendering };
      });
      t.check(Math.abs(look.w - c.width) < 0.05 && Math.abs(look.h - Math.floor(H * c.width / W)) < 0.05,
              `${c.what}: the picture is ${look.w} x ${look.h} device pixels, not ${c.width} wide`);
      t.check(look.rendering === 'auto', `${c.what}: the 3x set scaled down is drawn ${look.rendering}, not smoothly`);
      t.same(await t.canvasRgb(page), t.reference([], 3).end, `${c.what}: the canvas`);
    }
    await t.clean(page, c.what);
    await page.close();
  }

  if (!t.browser.can.densityChange || !t.browser.can.fractionalDensity) {
    t.note('no change of density: the engine cannot change it for an open page');
    await server.close();
    return;
  }

  // The same CSS size, the density alone from 1 to 1.5: factor 2 becomes 4.
  const page = await t.open(server.url, { viewport: { width: 1000, height: 700 }, before: DENSITY_NOTICE });
  await compare(t, page, '1000 x 700 at 1', 2, 2);
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1.5 });
  await page.evaluate(() => globalThis.keldaDensityChanged());
  await compare(t, page, 'the same page moved to a screen at 1.5', 4, 4);
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 1 });
  await page.evaluate(() => globalThis.keldaDensityChanged());
  await compare(t, page, 'and back to a screen at 1', 2, 2);
  await t.clean(page, 'the change of density');
  await server.close();
});
