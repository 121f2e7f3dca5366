// After one visit the page plays with no network at all: the browser offline
// and the server gone, a reload starts the game from the worker's cache, the
// first frame as the composer makes it with the picture set that the page
// used at its size (kept once fetched), and a game plays on with both cues
// reaching the audio output, as the rules ask for them.
'use strict';
const { run, clock, Game, SPOTS } = require('./lib/harness');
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
});
