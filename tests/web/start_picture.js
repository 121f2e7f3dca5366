// The start-up picture that the page shows while its module loads (held
// back by the test's server): on screen it is, device pixel for device
// pixel, the composer's start-up picture (kelda-replay of an empty script)
// enlarged to the factor that the module's first frame will have, at the
// same place as that frame, at 1 and at a fractional density (where the
// factor wants a larger set, only while that set does not come); with the
// set here, the start-up picture never shows and every frame of the module
// is drawn from that set; a click on
// GAME and a key pressed while only it is up are handed to the game once it
// runs, and the game goes on as kelda-replay's of the same script; the
// page's copy of the sharp-factor rule and of the set for a factor agree
// with the module's.
'use strict';
const { run, clock, enlarged, canvasShot, SPOTS } = require('./lib/harness');
const { builtWorker } = require('./lib/keeping');

const { GAME } = SPOTS;
const W = 373;

// The width of the canvas at each put, and whether the start-up picture
// was ever shown, recorded from before the page's script.
const WATCH_PUTS = `(() => {
  const seen = globalThis.keldaSeen = { widths: [], startShown: false };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    seen.widths.push(this.canvas.width);
    return put.apply(this, args);
  };
  const look = () => {
    const p = document.getElementById('kelda-start');
    if (p && !p.hidden) seen.startShown = true;
    if (p || !document.getElementById('kelda')) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})()`;

// The page with its module (and the files `alsoHeld`) held back until
// `release()`; with `shown`, until its start-up picture is painted.
async function heldPage(t, viewport, { alsoHeld = [], shown = true } = {}) {
  let release;
  const coming = new Promise((resolve) => { release = resolve; });
  const held = { 'kelda.wasm': () => coming };
  for (const name of alsoHeld) held[name] = () => coming;
  const server = await t.serve(t.site, held);
  const page = await t.open(t.browser, server.url, { viewport, before: WATCH_PUTS });
  if (!shown) return { page, server, release };
  await page.waitForFunction(() => {
    const p = document.getElementById('kelda-start');
    return p && !p.hidden && p.complete && p.naturalWidth > 0;
  }, { timeout: 20000 });
  // Painted: two frames later.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
  return { page, server, release };
}

run(async (t) => {
  const start = t.reference([]);
  // 2532 x 1170 device pixels: factor 4 at a place of a third of a CSS pixel.
  const phone = { width: 844, height: 390, deviceScaleFactor: 3 };
  // (One file of the 4x set held keeps the set from coming; all of them
  // would take every connection that the browser opens to the server.)
  const set4 = builtWorker(t.site).onDemand.filter((n) => /@4x\/case/.test(n));
  const views = [
    { viewport: { width: 600, height: 400 }, factor: 1 },
    { viewport: phone, factor: 4, alsoHeld: set4 },
  ];
  for (const { viewport, factor, alsoHeld } of views) {
    const what = `at ${viewport.width} x ${viewport.height} @ ${viewport.deviceScaleFactor || 1}`;
    const { page, server, release } = await heldPage(t, viewport, { alsoHeld });
    const early = await canvasShot(page, 'kelda-start');
    const { width, height, rgb } = early;
    t.same({ width, height, rgb }, enlarged(start.end, factor), `the start-up picture ${what}`);
    t.check(await page.evaluate(() => document.getElementById('kelda').hidden), `${what}: the canvas shows before its module`);
    release();
    await clock.idle(page);
    const frame = await canvasShot(page);
    t.check(frame.place === early.place, `${what}: the first frame lies at ${frame.place}, the start-up picture at ${early.place}`);
    t.check(await page.evaluate(() => !document.getElementById('kelda-start')), `${what}: the start-up picture stays`);
    await t.clean(page, what);
    await page.close();
    await server.close();
  }

  // The set for the factor here (2, 3, 4), the module held back: no
  // enlarged start-up picture, and the module's frames all drawn from the
  // set.
  for (const [viewport, factor] of [[{ width: 1000, height: 700 }, 2], [{ width: 1280, height: 720 }, 3], [phone, 4]]) {
    const what = `at factor ${factor} with its set here`;
    const { page, server, release } = await heldPage(t, viewport, { shown: false });
    await page.waitForFunction((f) => typeof KeldaEarly !== 'undefined' && KeldaEarly.sets && KeldaEarly.sets[f],
                               { timeout: 20000 }, factor);
    await page.evaluate((f) => KeldaEarly.sets[f].then(() => true), factor);
    release();
    await page.waitForFunction((w) => document.getElementById('kelda').width === w, { timeout: 20000 }, factor * W)
      .catch(() => t.check(false, `${what}: the canvas never took the set`));
    await clock.idle(page);
    const seen = await page.evaluate(() => globalThis.keldaSeen);
    t.check(!seen.startShown, `${what}: the enlarged start-up picture showed`);
    t.check(seen.widths.length > 0 && seen.widths.every((w) => w === factor * W),
            `${what}: the module drew canvases ${[...new Set(seen.widths)].join(', ')} wide`);
    t.same(await t.canvasRgb(page), t.reference([], factor).end, `the first frame ${what}`);
    await t.clean(page, what);
    await page.close();
    await server.close();
  }

  // A click on GAME, then P, while only the picture is up: the game starts,
  // and pauses, once the module runs.
  const { page, server, release } = await heldPage(t, { width: 600, height: 400 });
  const spot = await page.evaluate((x, y) => {
    const r = document.getElementById('kelda-start').getBoundingClientRect();
    return { x: r.left + (x + 0.5) * r.width / 373, y: r.top + (y + 0.5) * r.height / 229 };
  }, ...GAME);
  await page.mouse.move(spot.x, spot.y);
  await page.mouse.down();
  await page.mouse.up();
  await page.keyboard.press('KeyP');
  release();
  await page.waitForFunction(() => !document.getElementById('kelda').hidden, { timeout: 20000 });
  const now = await clock.idle(page);
  const ref = t.reference([`0 press ${GAME[0]} ${GAME[1]} left`, `0 release ${GAME[0]} ${GAME[1]} left`,
                           '0 key 80', '0 keyup 80', `${now} idle`]);
  t.has(ref, 'GAME and P before the module', /playing=1 .*paused=1 /);
  t.same(await t.canvasRgb(page), ref.end, 'GAME clicked and P pressed before the module came');
  // The page's own copy of the sharp-factor rule and of the set that draws
  // a factor, by which it chooses the picture (for the start-up picture
  // and the canvas alike), gives the module's factor and set for every fit
  // and every choice of sets.
  const differ = await page.evaluate(() => {
    const out = [];
    for (let m = 0; m < 64; ++m) {
      const mask = (m << 2) | 2;
      for (let fit = 1; fit <= 40; ++fit) {
        const page = KeldaStart.sharp(fit, mask), module = _kelda_web_sharp_factor(fit, mask);
        if (page !== module) out.push(`fit ${fit}, sets ${mask.toString(2)}: factor ${page} against ${module}`);
        const pageSet = KeldaStart.setFor(fit, mask), moduleSet = _kelda_web_set_for_factor(fit, mask);
        if (pageSet !== moduleSet) out.push(`factor ${fit}, sets ${mask.toString(2)}: set ${pageSet} against ${moduleSet}`);
      }
    }
    return out;
  });
  t.check(differ.length === 0, `the page's choice is the module's (${differ.slice(0, 3).join('; ')})`);
  await t.clean(page, 'the early click');
  await page.close();
  await server.close();
});
