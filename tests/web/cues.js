// The cues reach the audio graph in the order the rules ask for them: each
// request of a player whose cue has ended starts a source of its file,
// connected to the output, and the requests of one event for a cue that still
// sounds add nothing; after S no cue reaches it at all. The rules' requests
// come from kelda-replay's trace of the same script; the page's sources are
// counted by a wrapper of the browser's audio put in before the page runs.
// The cues' sound is decoded after the first frame: a cue asked for while
// its decoding is still under way is heard once it is done. A cue that the
// browser cannot decode is named on the console, once, and stays silent
// while the game plays on; so does a browser without audio, said once.
'use strict';
const { run, clock, Game, keepWarnings, SPOTS } = require('./lib/harness');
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
  await slow.close();

  // A decoder that refuses every cue; the console's warnings kept.
  const refuseDecoding = () => {
    BaseAudioContext.prototype.decodeAudioData = () => Promise.reject(new Error('refused by the test'));
  };
  const deaf = await t.open(t.browser, server.url, { before: `(${countSources})(); (${keepWarnings})(); (${refuseDecoding})()` });
  await clock.idle(deaf);
  const unheard = new Game(t, deaf);
  await unheard.click(...GAME);
  await playHearing(deaf, unheard, 2500);
  const cues = await deaf.evaluate(() => KeldaBuild.cues);
  await deaf.waitForFunction((n) => globalThis.keldaWarnings.filter((w) => /cannot be played/.test(w)).length >= n,
                             { timeout: 10000 }, cues.length)
    .catch(() => {});
  const warned = await deaf.evaluate(() => globalThis.keldaWarnings.filter((w) => /cannot be played/.test(w)));
  for (const cue of cues) {
    const of = warned.filter((w) => w.includes(`The cue ${cue} `));
    t.check(of.length === 1 && /refused by the test/.test(of[0]),
            `a cue that does not decode: ${cue} named ${of.length} times, not once with the reason: ${JSON.stringify(warned)}`);
  }
  t.check(warned.length === cues.length, `warnings of cues that no player has: ${JSON.stringify(warned)}`);
  const none = await deaf.evaluate(() => globalThis.keldaSources.slice());
  t.check(none.length === 0, `a cue that did not decode reached the audio graph: ${JSON.stringify(none)}`);
  ref = t.reference([...unheard.script, `${await clock.time(deaf)} idle`]);
  t.check(expectedSources(ref.trace).length > 0, 'the rules asked for no cue while the cues were refused');
  t.same(await t.canvasRgb(deaf), ref.end, 'the picture with the cues refused');
  await t.clean(deaf, 'cues that do not decode');
  await deaf.close();

  const noAudio = () => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  };
  const mute = await t.open(t.browser, server.url, { before: `(${keepWarnings})(); (${noAudio})()` });
  await clock.idle(mute);
  const hushed = new Game(t, mute);
  await hushed.click(...GAME);
  await hushed.until(1500);
  await hushed.key('KeyS', S);  // a second gesture: nothing more said
  await hushed.until(1600);
  const muted = await mute.evaluate(() => globalThis.keldaWarnings.filter((w) => /^No sound/.test(w)));
  t.check(muted.length === 1 && /no Web Audio/.test(muted[0]),
          `a browser without audio: the page said ${JSON.stringify(muted)}, not once that there is no sound`);
  await hushed.check('a game played without audio');
  await t.clean(mute, 'a browser without audio');
  await server.close();
});
