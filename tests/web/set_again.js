// A picture set that fails to come (the host answers 404 for its case) is
// asked for again at the next resize: meanwhile the picture stays sharp with
// the set it has, at the whole factor that set draws (never that set
// stretched by a fraction), and once the host has the file again the next
// resize brings the set and the canvas takes it.
'use strict';
const { run, clock } = require('./lib/harness');
const { builtWorker } = require('./lib/keeping');

const W = 373;

async function look(page) {
  await page.evaluate(() => new Promise((r) => setTimeout(() => requestAnimationFrame(() => r()), 300)));
  await clock.idle(page);
  return page.evaluate(() => {
    const c = document.getElementById('kelda');
    return { canvas: c.width, shown: c.getBoundingClientRect().width * devicePixelRatio,
             rendering: getComputedStyle(c).imageRendering };
  });
}

run(async (t) => {
  const worker = builtWorker(t.site);
  const failing = worker.onDemand.find((n) => /^pictures@3x\/case-ungrained\./.test(n));
  t.check(!!failing, 'the build lists no 3x case');
  const files = { [failing]: null };
  const server = await t.serve(t.site, files);
  const page = await t.open(t.browser, server.url, { viewport: { width: 1000, height: 700 } });
  page.allowed.push(/404|Not Found|Failed to load resource/);
  await page.waitForFunction((w) => document.getElementById('kelda').width === w, { timeout: 20000 }, 2 * W)
    .catch(() => t.check(false, 'the canvas never took the 2x set'));

  // 1280 x 720 wants the 3x set, whose case is not there.
  await page.setViewport({ width: 1280, height: 720 });
  await page.waitForFunction((name) => performance.getEntriesByType('resource').some((r) => r.name.endsWith(name)),
                             { timeout: 20000 }, failing)
    .catch(() => t.check(false, 'at 1280 x 720 the page did not ask for the 3x set'));
  const without = await look(page);
  t.check(without.canvas === 2 * W && Math.abs(without.shown - 2 * W) < 0.05 && without.rendering === 'pixelated',
          `without its 3x set the picture is ${without.shown} device pixels wide from a canvas ${without.canvas} ` +
          `wide, ${without.rendering}: not the 2x set at factor 2, sharp`);
  t.same(await t.canvasRgb(page), t.reference([], 2).end, 'the canvas without the 3x set');

  // The host has it again: the next resize asks again, and the set comes.
  delete files[failing];
  const asked = server.requests.filter((n) => n === failing).length;
  await page.setViewport({ width: 1281, height: 720 });
  await page.waitForFunction((w) => document.getElementById('kelda').width === w, { timeout: 20000 }, 3 * W)
    .catch(() => t.check(false, 'after the next resize the canvas never took the 3x set'));
  t.check(server.requests.filter((n) => n === failing).length > asked, 'the next resize did not ask for the 3x case again');
  const sharp = await look(page);
  t.check(Math.abs(sharp.shown - 3 * W) < 0.05 && sharp.rendering === 'pixelated',
          `with the 3x set the picture is ${sharp.shown} device pixels wide, ${sharp.rendering}`);
  t.same(await t.canvasRgb(page), t.reference([], 3).end, 'the canvas with the 3x set');
  await t.clean(page, 'a set asked for again');
  await server.close();
});
