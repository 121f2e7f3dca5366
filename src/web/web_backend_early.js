// The first part of the web backend's page side (web_backend.js), run as the
// script starts, before the module: the module is instantiated from the
// fetch that the page began at once (KeldaEarly.wasm, src/web/index.html), and
// the cues (KeldaBuild.cues, in the players' order) are fetched and decoded
// meanwhile, so that the players find them ready. Each cue's fault, if any,
// waits for its player to open it.
//
// Every file comes through keldaFetch: from beside the page, or, in the
// single-file page (kelda.html), from the copy that the page carries inside
// it, as base64 in an element that is never run (<script type=
// "application/octet-stream" data-kelda-file="NAME">), which needs no server.

function keldaFetch(name, type) {
  var inside = document.querySelector('script[data-kelda-file="' + name + '"]');
  if (!inside) return fetch(name);
  return fetch('data:' + (type || 'application/octet-stream') + ';base64,' + inside.textContent.trim());
}

var keldaEarly = typeof KeldaEarly !== 'undefined' ? KeldaEarly : null;
// The page has already said why the game cannot start here (src/web/index.html):
// nothing is fetched and the module is not started.
var keldaHalted = !!(keldaEarly && keldaEarly.settled);

// A module that does not come or does not compile is named on the page.
function keldaNoModule(why) {
  console.error('Kelda: the module kelda.wasm cannot be loaded: ' + why);
  if (keldaEarly && keldaEarly.noModule) keldaEarly.noModule(why);
}

Module.instantiateWasm = function (imports, receive) {
  if (keldaHalted) return {};
  // Compiled from the fetch that the page began at once, or (the single
  // file) from the copy inside it.
  var compiled = keldaEarly.module || keldaEarly.compile(keldaFetch('kelda.wasm', 'application/wasm'));
  compiled.then(function (module) { return WebAssembly.instantiate(module, imports); })
    .then(function (instance) { receive(instance); }, function (e) {
      keldaNoModule(e instanceof WebAssembly.CompileError ? 'it is damaged or cut short (' + e.message + ')'
                                                            : e && e.message ? e.message : String(e));
    });
  return {};
};

// A fault that stops the module itself: the picture gives way to the panel.
Module.onAbort = function (what) {
  if (!keldaEarly || !keldaEarly.notice) return;
  keldaEarly.settle();
  var canvas = document.getElementById('kelda'), controls = document.getElementById('kelda-controls');
  if (canvas) canvas.hidden = true;
  if (controls) controls.hidden = true;
  if (typeof KeldaStart !== 'undefined') KeldaStart.end();
  keldaEarly.notice('Kelda stopped', 'The game stopped with an internal error (' + what + ').\nReload the page to start again.', true);
};

// A cue as its player opens it: the file fetched and checked, or an error
// whose text names the fault (missing, not a wave, cut short, no sound, too
// long). A wave of plain samples (integer PCM, or 32-bit float) is checked
// here as the desktop checks a file before its decoder: every chunk within
// the file, a format, some sound and at most five seconds of it. Its sound
// is decoded later, once the first frame is up (web_backend.js), as the
// audio's own business. Any other kind of wave only its decoder can judge:
// it is decoded here, and a wave that does not decode is not opened.
// Resolves to {bytes, buffer}: the file, and its sound if decoded here
// (null without audio in this browser: the cue is silent).
function keldaPrepareCue(name) {
  // Fetched by the page at once (src/web/index.html), or from the copy
  // inside the single file.
  var fetched = (keldaEarly && keldaEarly.cues && keldaEarly.cues[name]) || keldaFetch(name).then(function (response) {
    return { response: response, bytes: response.ok ? response.arrayBuffer() : null };
  });
  var prepared = fetched.then(function (f) {
    var r = f.response;
    if (!r.ok) throw new Error('the server answered ' + r.status + (r.statusText ? ' ' + r.statusText : ''));
    return f.bytes;
  }, function () {
    throw new Error('it could not be fetched from beside the page');
  }).then(function (bytes) {
    var wave = keldaReadWave(new Uint8Array(bytes));
    if (wave.plain) return { bytes: bytes, buffer: null };
    return keldaDecode(bytes).then(function (buffer) {
      if (buffer && buffer.length === 0) throw new Error('the wave file holds no sound');
      if (buffer && buffer.duration > 5) throw new Error('the sound is longer than 5 seconds');
      return { bytes: null, buffer: buffer };
    }, function () {
      throw new Error('not a playable wave file');
    });
  });
  // How it ended, for an open that finds it settled and need not wait.
  prepared.then(function (cue) {
    prepared.cue = cue;
  }, function (e) {
    prepared.error = e;
  });
  return prepared;
}

// A wave file's layout: throws an Error naming the fault; `plain` when its
// samples are integer PCM or 32-bit float, which every browser decodes.
function keldaReadWave(b) {
  var tag = function (at) { return String.fromCharCode(b[at], b[at + 1], b[at + 2], b[at + 3]); };
  var le16 = function (at) { return b[at] | b[at + 1] << 8; };
  var le32 = function (at) { return (b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24) >>> 0; };
  if (b.length > 4 * 1024 * 1024) throw new Error('the file is too large for a sound cue');
  if (b.length < 12 || tag(0) !== 'RIFF' || tag(8) !== 'WAVE') throw new Error('not a RIFF WAVE file');
  // A chunk's header at `at`: four printable letters, a length within the file.
  var chunkAt = function (at) {
    if (b.length - at < 8) return false;
    for (var i = 0; i < 4; ++i) if (b[at + i] < 0x20 || b[at + i] > 0x7E) return false;
    return le32(at + 4) <= b.length - at - 8;
  };
  var format = -1, data = -1;
  for (var at = 12; b.length - at >= 8;) {
    var length = le32(at + 4);
    if (length > b.length - at - 8) {
      throw new Error('the wave file is cut short: a chunk claims ' + length + ' bytes, ' + (b.length - at - 8) + ' are there');
    }
    if (tag(at) === 'fmt ' && format < 0 && length >= 16) format = at + 8;
    if (tag(at) === 'data' && data < 0) data = length;
    at += 8 + length;
    // The pad byte after a chunk of odd length, which many writers leave out.
    if (length & 1 && !(at < b.length && !chunkAt(at + 1) && chunkAt(at))) ++at;
  }
  if (format < 0) return { plain: false };
  var kind = le16(format), channels = le16(format + 2), rate = le32(format + 4);
  var frame = le16(format + 12), bits = le16(format + 14);
  if (kind === 0xFFFE && le32(format - 4) >= 40) kind = le16(format + 24);  // the extensible format's own
  var plain = (kind === 1 && [8, 16, 24, 32].indexOf(bits) >= 0) || (kind === 3 && bits === 32);
  if (!plain || channels < 1 || rate < 1 || frame !== channels * bits / 8) return { plain: false };
  if (data < frame) throw new Error('the wave file holds no sound');
  if (Math.floor(data / frame) > rate * 5) throw new Error('the sound is longer than 5 seconds');
  return { plain: true };
}

// A wave's sound, decoded by the browser; null without audio here.
function keldaDecode(bytes) {
  var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
  if (!Offline) return Promise.resolve(null);
  return new Offline(1, 1, 44100).decodeAudioData(bytes);
}

if (!keldaHalted) KeldaBuild.cues.forEach(function (name) {
  var preparing = keldaPrepareCue(name);
  preparing.catch(function () {});  // reported when its player opens it
  KeldaBuild.early[name] = preparing;
});
