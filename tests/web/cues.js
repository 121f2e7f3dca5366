// The cues reach the audio graph in the order the rules ask for them: each
// request of a player whose cue has ended starts a source of its file,
// connected to the output, and the requests of one event for a cue that still
// sounds add nothing; after S no cue reaches it at all. The rules' requests
// come from kelda-replay's trace of the same script; the page's sources are
// counted by a wrapper of the browser's audio put in before the page runs.
'use strict';
const { run, clock, Game, SPOTS } = require('./lib/harness');
const { countSources, expectedSources, playHearing, heardAsAsked } = require('./lib/sound');

const { S } = require('./lib/keys');

const { GAME } = SPOTS;

run(async (t) => {
  const server = await t.serve(t.site);
  const page = await t.open(t.browser, server.url, { before: `(${countSources})()` });
  await clock.idle(page);
  const game = new Game(t, page);
  const sources = () => page.evaluate(() => globalThis.keldaSources.slice());
  const play = (to) => playHearing(page, game, to);

  await game.click(...GAME);
  await play(2500);
  let ref = t.reference([...game.script, `${await clock.time(page)} idle`]);
  const heard = await heardAsAsked(t, page, ref.trace, 'with sound on');

  await game.key('KeyS', S);
  const silent = await clock.time(page);
  await play(4500);
  ref = t.reference([...game.script, `${await clock.time(page)} idle`]);
  t.check(/sound=0/.test(ref.state), `S did not switch the sound off: ${ref.state}`);
  t.check(expectedSources(ref.trace, silent).length === 0, 'the rules still ask for cues after S');
  t.check(!/^cue /m.test(ref.trace.split(`@${silent} key 83`)[1] || 'cue'), 'the replay asked for cues after S');
  const after = (await sources()).slice(heard.length);
  t.check(after.length === 0, `after S the audio graph still got ${JSON.stringify(after)}`);
  t.same(await t.canvasRgb(page), ref.end, 'the picture after S');
  await t.clean(page, 'the cues');
  await server.close();
});
