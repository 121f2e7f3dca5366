// Offline at every size. A first visit held upright on a phone (390 x 844
// at 3, the 3x set) keeps the sets for every size its screen can take once
// its first frame is up; offline, turned sideways, it draws the 4x set
// sharp, and so does an offline reload sideways. A set that is not kept
// (taken out of the cache here) is not asked for offline and gives no
// console error: the picture falls back to the largest factor that the
// sets at hand draw sharply (factor 3 from the 3x set); with the network
// back the page fetches the set and draws it. Chromium alone can take a
// page offline and back.
'use strict';
const { run, clock } = require('./lib/harness');
const { builtWorker, untilKept } = require('./lib/keeping');

const W = 373;
const PHONE = `(() => {
  for (const [k, v] of [['width', 390], ['height', 844], ['availWidth', 390], ['availHeight', 844]])
    Object.defineProperty(screen, k, { get: () => v });
})()`;
const UPRIGHT = { width: 390, height: 844, deviceScaleFactor: 3 };
const SIDEWAYS = { width: 844, height: 390, deviceScaleFactor: 3 };

async function drawn(t, page, what, scale, factor) {
  await page.waitForFunction((w) => document.getElementById('kelda').width === w, { timeout: 20000 }, W * scale)
    .catch(() => t.check(false, `${what}: the canvas never took the ${scale}x set`));
  await clock.idle(page);
  const look = await page.evaluate(() => {
    const c = document.getElementById('kelda');
    return { w: c.getBoundingClientRect().width * devicePixelRatio, rendering: getComputedStyle(c).imageRendering };
  });
  t.check(Math.abs(look.w - W * factor) < 0.05 && look.rendering === 'pixelated',
          `${what}: the picture is ${look.w} device pixels wide, ${look.rendering}, not ${W * factor} pixelated`);
  t.same(await t.canvasRgb(page), t.reference([], scale).end, `${what}: the canvas`);
}

run(async (t) => {
  const server = await t.serve(t.site);
  const page = await t.open(t.browser, server.url, { viewport: UPRIGHT, before: PHONE });
  const worker = builtWorker(t.site);
  const sets = worker.onDemand.filter((n) => /@[234]x/.test(n));
  await untilKept(page, worker.version, [...worker.files, ...sets])
    .catch(() => t.check(false, 'the sets for every size of the screen were not kept'));
  await drawn(t, page, 'upright', 3, 3);

  await page.offline();
  await page.setViewport(SIDEWAYS);
  await drawn(t, page, 'offline, turned sideways', 4, 4);
  await page.reload();
  await drawn(t, page, 'an offline reload sideways', 4, 4);

  // The 4x set no longer kept: offline, sideways, factor 3 from the 3x set.
  await page.raw.setOfflineMode(false);
  await page.evaluate(async (cache) => {
    const kept = await caches.open(cache);
    for (const r of await kept.keys()) if (/@4x/.test(r.url)) await kept.delete(r);
  }, `kelda-${worker.version}`);
  await page.setViewport(UPRIGHT);
  await page.offline();
  await page.reload();
  await drawn(t, page, 'offline upright again', 3, 3);
  const asked = (await page.requested()).length;
  await page.setViewport(SIDEWAYS);
  await drawn(t, page, 'offline sideways without the 4x set', 3, 3);
  const since = (await page.requested()).slice(asked).filter((u) => /@4x/.test(u));
  t.check(since.length === 0, `offline the page asked for the 4x set that is not kept: ${since[0]}`);
  await page.raw.setOfflineMode(false);
  await drawn(t, page, 'the network back, sideways', 4, 4);
  await t.clean(page, 'offline at every size');
  await server.close();
});
