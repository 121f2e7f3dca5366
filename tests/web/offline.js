// After one visit the page plays with no network at all: the browser offline
// and the server gone, a reload starts the game from the worker's cache, the
// first frame as the composer makes it with the picture set that the page
// used at its size (kept once fetched), and a game plays on with both cues
// reaching the audio output, as the rules ask for them. A host without the
// worker's file: the page says on the console, once, that there is no
// offline play, and plays on.
'use strict';
const { run, clock, Game, keepWarnings, SPOTS } = require('./lib/harness');
const { builtWorker, untilKept } = require('./lib/keeping');
const { countSources, playHearing, heardAsAsked } = require('./lib/sound');

const { GAME } = SPOTS;

run(async (t) => {
  const server = await t.serve(t.site);
  const page = await t.open(t.browser, server.url, { viewport: { width: 1000, height: 700 },
                                                    before: `(${countSources})()` });
  await clock.idle(page);
  const worker = builtWorker(t.site);
  const set = worker.onDemand.filter((n) => n.includes('@2x'));
  t.check(set.length > 0, 'the worker keeps no set for factor 2');
  await untilKept(page, worker.version, [...worker.files, ...set]);

  await page.offline();  // where the engine can be told so; the server goes either way
  await server.close();
  await page.reload();
  await page.waitForFunction(() => document.getElementById('kelda').width === 746, { timeout: 20000 })
    .catch(() => t.check(false, 'offline the page never took the set for factor 2'));
  await clock.idle(page);
  t.same(await t.canvasRgb(page), t.reference([], 2).end, 'the first frame offline');

  const game = new Game(t, page);
  await game.click(...GAME);
  await playHearing(page, game, 3700);
  const ref = await game.check('a game played offline');
  t.check(/score=1 /.test(ref.state), `the offline game is not as meant: ${ref.state}`);
  await heardAsAsked(t, page, ref.trace, 'offline');
  await t.clean(page, 'the page offline');
  await page.close();

  const bare = await t.serve(t.site, { 'service-worker.js': null });
  const lone = await t.open(t.browser, bare.url, { before: `(${keepWarnings})()` });
  lone.allowed.push(/bad HTTP response code \(404\)/);  // the browser's own word on the missing file
  await clock.idle(lone);
  const said = () => lone.evaluate(() => globalThis.keldaWarnings.filter((w) => /offline/i.test(w)));
  await lone.waitForFunction(() => globalThis.keldaWarnings.some((w) => /offline/i.test(w)), { timeout: 20000 })
    .catch(() => {});
  const warned = await said();
  t.check(warned.length === 1 && /^No offline play: service-worker\.js cannot be registered: ./.test(warned[0]),
          `without the worker's file the page said ${JSON.stringify(warned)}, not once that there is no offline play`);
  const alone = new Game(t, lone);
  await alone.click(...GAME);
  await alone.until(1500);
  await alone.check('a game played without the worker');
  await t.clean(lone, 'the page without its worker');
  await bare.close();
});
