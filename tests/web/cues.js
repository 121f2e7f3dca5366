// The cues reach the audio graph in the order the rules ask for them: each
// request of a player whose cue has ended starts a source of its file,
// connected to the output, and the requests of one event for a cue that still
// sounds add nothing; after S no cue reaches it at all. The rules' requests
// come from kelda-replay's trace of the same script; the page's sources are
// counted by a wrapper of the browser's audio put in before the page runs.
// The cues' sound is decoded after the first frame: a cue asked for while
// its decoding is still under way is heard once it is done.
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
  await page.close();

  // The browser's decoding held back until the test lets it go.
  const holdDecoding = () => {
    const decode = BaseAudioContext.prototype.decodeAudioData;
    const held = [];
    let holding = true;
    BaseAudioContext.prototype.decodeAudioData = function (...args) {
      const decoded = decode.apply(this, args);
      if (!holding) return decoded;
      return new Promise((resolve, reject) => held.push(() => decoded.then(resolve, reject)));
    };
    globalThis.keldaDecodings = () => held.length;
    globalThis.keldaLetDecode = () => {
      holding = false;
      held.splice(0).forEach((go) => go());
    };
  };
  const slow = await t.open(t.browser, server.url, { before: `(${countSources})(); (${holdDecoding})()` });
  await clock.idle(slow);
  const early = new Game(t, slow);
  await early.click(...GAME);
  const waiting = await slow.evaluate(() => ({ sources: globalThis.keldaSources.slice(), held: globalThis.keldaDecodings() }));
  t.check(waiting.held > 0, 'the cues were decoded before the first frame');
  t.check(waiting.sources.length === 0, `a cue sounded before its sound was decoded: ${JSON.stringify(waiting.sources)}`);
  await slow.evaluate(() => { globalThis.keldaLetDecode(); });
  await slow.waitForFunction(() => globalThis.keldaSources.length > 0, { timeout: 10000 })
    .catch(() => t.check(false, 'a cue asked for while it was decoded is never heard'));
  await slow.waitForFunction(() => globalThis.keldaDecodings() === 0 && globalThis.keldaSounding === 0, { timeout: 10000 });
  ref = t.reference([...early.script, `${await clock.time(slow)} idle`]);
  const asked = expectedSources(ref.trace), got = await slow.evaluate(() => globalThis.keldaSources.slice());
  t.check(asked.length > 0 && JSON.stringify(got) === JSON.stringify(asked),
          `asked for while decoded: the audio graph got ${JSON.stringify(got)}, the rules asked for ${JSON.stringify(asked)}`);
  await t.clean(slow, 'a cue asked for while decoded');
  await server.close();
});
