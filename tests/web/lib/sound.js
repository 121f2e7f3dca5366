// What the tests of sound share: a wrapper of the browser's audio, put in
// before the page runs, that names the file of every source started and says
// whether it reaches the output; and the files that kelda-replay's trace of
// the same script asks the players for.
'use strict';
const { clock } = require('./harness');

const FILES = { MediaPlayer1: '2.wav', MediaPlayer2: '1.wav' };

const countSources = () => {
  // Each cue's bytes are known by the file they were fetched from (the two
  // fetches may end in either order): its name, or, for the single-file
  // page's data: URL, the name of the element that carries it.
  const fetched = new WeakMap();
  const bytes = Response.prototype.arrayBuffer;
  Response.prototype.arrayBuffer = function (...args) {
    const url = this.url;
    return bytes.apply(this, args).then((b) => { fetched.set(b, url); return b; });
  };
  const fileOf = (url) => {
    if (!url || !url.startsWith('data:')) return url ? new URL(url).pathname.split('/').pop() : 'an unknown file';
    const text = url.slice(url.indexOf(',') + 1);
    const inside = [...document.querySelectorAll('script[data-kelda-file]')].find((e) => e.textContent.trim() === text);
    return inside ? inside.dataset.keldaFile : 'an unknown file';
  };
  const names = new WeakMap();
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (...args) {
    const name = fileOf(fetched.get(args[0]));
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

// Plays `game` on to `to` ms tick by tick, each once every cue has ended,
// so that every request finds its player silent unless an earlier request
// of the same event started it.
async function playHearing(page, game, to) {
  for (let ms = await clock.time(page) + 50; ms <= to; ms += 50) {
    await game.until(ms);
    await page.waitForFunction(() => globalThis.keldaSounding === 0, { timeout: 10000 });
  }
}

// Checks that the page's audio graph got exactly the cues that the rules
// asked for in `trace`, in order, and that the script asked for every cue;
// returns what the graph got.
async function heardAsAsked(t, page, trace, what) {
  const heard = await page.evaluate(() => globalThis.keldaSources.slice());
  const asked = expectedSources(trace);
  t.check(Object.values(FILES).every((f) => asked.includes(f)), `${what}: the script asks for too few cues: ${asked}`);
  t.check(JSON.stringify(heard) === JSON.stringify(asked),
          `${what}: the audio graph got ${JSON.stringify(heard)}, the rules asked for ${JSON.stringify(asked)}`);
  return heard;
}

module.exports = { countSources, expectedSources, playHearing, heardAsAsked };
