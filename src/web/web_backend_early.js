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
  ((keldaEarly && keldaEarly.wasm) || keldaFetch('kelda.wasm', 'application/wasm')).then(function (response) {
    if (!response.ok) throw new Error('the server answered ' + response.status + (response.statusText ? ' ' + response.statusText : ''));
    return WebAssembly.instantiateStreaming(response.clone(), imports).catch(function () {
      // A host that does not say application/wasm.
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    });
  }, function () {
    throw new Error('it could not be fetched from beside the page');
  }).then(function (result) { receive(result.instance); }, function (e) {
    keldaNoModule(e instanceof WebAssembly.CompileError ? 'it is damaged or cut short (' + e.message + ')'
                                                          : e && e.message ? e.message : String(e));
  });
  return {};
};

// A fault that stops the module itself: the picture gives way to the panel.
Module.onAbort = function (what) {
  if (!keldaEarly || !keldaEarly.notice) return;
  keldaEarly.settle();
  var canvas = document.getElementById('kelda');
  if (canvas) canvas.hidden = true;
  keldaEarly.notice('Kelda stopped', 'The game stopped with an internal error (' + what + ').\nReload the page to start again.', true);
};

// A cue's sound, or an error whose text names the fault: missing, not a
// wave, not playable. Null without audio in this browser: the cue is silent.
function keldaPrepareCue(name) {
  return keldaFetch(name).then(function (r) {
    if (!r.ok) throw new Error('the server answered ' + r.status + (r.statusText ? ' ' + r.statusText : ''));
    return r.arrayBuffer();
  }, function () {
    throw new Error('it could not be fetched from beside the page');
  }).then(function (bytes) {
    var b = new Uint8Array(bytes);
    var tag = function (at) { return String.fromCharCode(b[at], b[at + 1], b[at + 2], b[at + 3]); };
    if (b.length < 12 || tag(0) !== 'RIFF' || tag(8) !== 'WAVE') throw new Error('not a RIFF WAVE file');
    if (b.length > 4 * 1024 * 1024) throw new Error('the file is too large for a sound cue');
    var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
    if (!Offline) return null;
    return new Offline(1, 1, 44100).decodeAudioData(bytes).catch(function () {
      throw new Error('not a playable wave file');
    });
  }).then(function (buffer) {
    if (buffer && buffer.length === 0) throw new Error('the wave file holds no sound');
    if (buffer && buffer.duration > 5) throw new Error('the sound is longer than 5 seconds');
    return buffer;
  });
}

if (!keldaHalted) KeldaBuild.cues.forEach(function (name) {
  var preparing = keldaPrepareCue(name);
  preparing.catch(function () {});  // reported when its player opens it
  KeldaBuild.early[name] = preparing;
});
