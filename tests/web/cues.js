// The cues reach the audio graph in the order the rules ask for them: each
// request of a player whose cue has ended starts a source of its file,
// connected to the output, and the requests of one event for a cue that still
// sounds add nothing; after S no cue reaches it at all. The rules' requests
// come from kelda-replay's trace of the same script; the page's sources are
// counted by a wrapper of the browser's audio put in before the page runs.
'use strict';
const { run, clock, Game } = require('./lib/harness');

const GAME = [338, 32];
const FILES = { MediaPlayer1: '2.wav', MediaPlayer2: '1.wav' };

const countSources = () => {
  const opened = ['2.wav', '1.wav'];  // the order in which the players open their cues
  let decoded = 0;
  const names = new WeakMap();
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (...args) {
    const name = opened[decoded++];
    return decode.apply(this, args).then((buffer) => { names.set(buffer, name); return buffer; });
  };
  const connect = AudioNode.prototype.connect;
  const toOutput = new WeakSet();
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) toOutput.add(this);
    return connect.call(this, target, ...rest);
  };
  const start = AudioBufferSourceNode.prototype.start;
  globalThis.keldaSources = [];
  globalThis.keldaSounding = 0;
  AudioBufferSourceNode.prototype.start = function (...args) {
    globalThis.keldaSources.push(toOutput.has(this) ? names.get(this.buffer) : 'not connected to the output');
    ++globalThis.keldaSounding;
    this.addEventListener('ended', () => { --globalThis.keldaSounding; });
    return start.apply(this, args);
  };
};

// The files that the trace's events start, in order: the first request of
// each player in an event.
function expectedSources(trace, from = 0) {
  const out = [];
  let seen = null;
  for (const line of trace.split('\n')) {
    const event = line.match(/^@(\d+) /);
    if (event) { seen = Number(event[1]) >= from ? new Set() : null; continue; }
    const cue = line.match(/^cue (\w+)$/);
    if (cue && seen && !seen.has(cue[1])) { seen.add(cue[1]); out.push(FILES[cue[1]]); }
  }
  return out;
}

run(async (t) => {
  const server = await t.serve(t.site);
  const page = await t.open(t.browser, server.url, { before: `(${countSources})()` });
  await clock.idle(page);
  const game = new Game(t, page);
  const sources = () => page.evaluate(() => globalThis.keldaSources.slice());
  // Tick by tick, each once every cue has ended, so that every request
  // finds its player silent unless an earlier request of the same event
  // started it.
  const play = async (to) => {
    for (let ms = await clock.time(page) + 50; ms <= to; ms += 50) {
      await game.until(ms);
      await page.waitForFunction(() => globalThis.keldaSounding === 0, { timeout: 10000 });
    }
  };

  await game.click(...GAME);
  await play(2500);
  let ref = t.reference([...game.script, `${await clock.time(page)} idle`]);
  const heard = await sources();
  const asked = expectedSources(ref.trace);
  t.check(asked.includes('2.wav') && asked.includes('1.wav'), `the script asks for too few cues: ${asked}`);
  t.check(JSON.stringify(heard) === JSON.stringify(asked),
          `the audio graph got ${JSON.stringify(heard)}, the rules asked for ${JSON.stringify(asked)}`);

  await game.key('KeyS', 83);
  const silent = await clock.time(page);
  await play(4500);
  ref = t.reference([...game.script, `${await clock.time(page)} idle`]);
  t.check(/sound=0/.test(ref.state), `S did not switch the sound off: ${ref.state}`);
  t.check(expectedSources(ref.trace, silent).length === 0, 'the rules still ask for cues after S');
  t.check(!/^cue /m.test(ref.trace.split(`@${silent} key 83`)[1] || 'cue'), 'the replay asked for cues after S');
  const after = (await sources()).slice(heard.length);
  t.check(after.length === 0, `after S the audio graph still got ${JSON.stringify(after)}`);
  t.same(await t.canvasRgb(page), ref.end, 'the picture after S');
  t.clean(page, 'the cues');
  await server.close();
});
