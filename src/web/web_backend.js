// The page side of the web backend (web_backend.cpp), as an Emscripten
// library: the canvas and its layout, the page's input queued as the loop's
// events, the clock, the wait and the pause, the cues with Web Audio, the
// message boxes and the closed page. Every browser type stays in here.
//
// The queue holds events as the loop takes them, in the order they came.
// While the loop waits, the first event wakes it inside the event's own task,
// so a key press is handled and drawn before the browser does anything else.
// The page's elements are those of src/web/index.html.

mergeInto(LibraryManager.library, {
  $KeldaPage: {
    width: 0, height: 0,
    canvas: null, context: null,
    clock: null,
    queue: [], head: 0,
    waiting: null,        // the loop's wait: {wake, cancel}
    placed: null,         // what KeldaStart.choose gave for the viewport
    setScale: 1,          // the picture set that the loop draws with, or is told to
    shown: false,         // the first frame is up: the loop takes a new set by an event
    fetchedSets: {},      // scale -> a promise of its files
    heldSets: {},         // scale -> true: its files have come (the module keeps them)
    fetched: null,        // file name under assets/ -> bytes, until the module takes them
    controls: [],         // the case's buttons: {id, hot, look, vk, button} (kelda_web_init)
    touches: null,        // pointer id -> {control, at: where it pressed, confirming} (control: null if none)
    keyed: null,          // the control whose button Enter or the space bar holds down
    exitArmed: null,      // EXIT tapped once: {timer}; a second tap closes
    audio: null,          // null until the first key or press; false: no audio here
    voices: [],           // {buffer, bytes: not yet decoded, decoding, asked, source}
    sounding: 0,
    silence: 0,           // the timer that suspends the audio after a long silence
    messages: [],
    box: null,
    swallowEnterUp: false,
    over: false,          // the start failed or the loop has ended
    playing: false,       // a game is under way

    // The browser's own clock. A test page may put one of its own in
    // globalThis.keldaTestClock before the script runs.
    realClock: function () {
      var origin = performance.now();
      return {
        now: function () { return performance.now() - origin; },
        wait: function (deadline, wake) {
          if (deadline < 0) return function () {};
          var id = setTimeout(wake, Math.max(0, Math.ceil(deadline - (performance.now() - origin))));
          return function () { clearTimeout(id); };
        },
        sleep: function (ms, wake) { setTimeout(wake, ms); },
      };
    },

    // A hidden page holds the game (the module's UnseenHold keeps its time:
    // each change is told to it with its moment, and wakes its wait or its
    // pause to take it), its sound, and reads no pad.
    hidden: false,
    sightings: [],        // {hidden, t}: the changes that the module has not taken
    pausing: null,        // the module's blocking pause: its wake
    onVisibility: function () {
      var P = KeldaPage, audio = P.audio;
      if (document.hidden === P.hidden) return;
      P.hidden = document.hidden;
      P.sightings.push({ hidden: P.hidden, t: P.clock.now() });
      var w = P.waiting;
      if (w) {
        P.waiting = null;
        w.cancel();
        w.wake();
      }
      if (P.pausing) P.pausing();
      if (P.hidden) {
        if (audio && audio.state === 'running') audio.suspend().catch(function () {});
      } else {
        if (audio && audio.state === 'suspended' && P.sounding) audio.resume().catch(function () {});
        P.readPadsSoon();
      }
    },

    // Gamepads (the Gamepad API, standard mapping). The browser tells of a
    // pad when it comes and goes; the pads are read only while one is there
    // and the page is shown: every 16 ms while the game runs, every 80 ms
    // while it waits for input alone (before a game, paused, over), which is
    // still prompt for a press of Start or Back; each change of a button or of
    // the left stick goes to the desktop's mapping in the module
    // (kelda_web_pad), which queues the keys and clicks it stands for.
    // Without a pad nothing runs.
    pads: 0,
    padTimer: 0,
    padState: {},         // gamepad index -> {buttons: [down...], x}
    padOut: [],           // what the mapping gave in the call under way
    pad: function (index, what, code, value) {
      var P = KeldaPage;
      _kelda_web_pad(index, what, code, value);
      var out = P.padOut;
      P.padOut = [];
      if (!P.over) out.forEach(P.push);
    },
    onPad: function (e, connected) {
      var P = KeldaPage, index = e.gamepad ? e.gamepad.index : -1;
      if (connected) {
        ++P.pads;
      } else {
        P.pads = Math.max(0, P.pads - 1);
        if (P.padState[index]) {
          delete P.padState[index];
          if (!P.over) P.pad(index, 2, 0, 0);
        }
        if (!P.pads && P.padTimer) {  // the last pad gone: no reading after it
          clearTimeout(P.padTimer);
          P.padTimer = 0;
        }
      }
      P.readPadsSoon();
    },
    readPadsSoon: function () {
      var P = KeldaPage;
      if (P.padTimer || !P.pads || document.hidden || P.over) return;
      P.padTimer = setTimeout(function () {
        P.padTimer = 0;
        if (!document.hidden && !P.over) P.readPads();
        P.readPadsSoon();
      }, P.waiting && P.waiting.idle ? 80 : 16);
    },
    readPads: function () {
      var P = KeldaPage, list = navigator.getGamepads ? navigator.getGamepads() : [];
      for (var i = 0; i < list.length; ++i) {
        var g = list[i];
        if (!g || !g.connected || g.mapping !== 'standard') continue;
        var s = P.padState[g.index] || (P.padState[g.index] = { buttons: [], x: 0 });
        for (var b = 0; b < g.buttons.length && b < 17; ++b) {
          var down = !!g.buttons[b].pressed;
          if (down === !!s.buttons[b]) continue;
          s.buttons[b] = down;
          P.pad(g.index, 0, b, down ? 1 : 0);
        }
        var x = Math.round(Math.max(-1, Math.min(1, g.axes[0] || 0)) * 32767);
        if (x !== s.x) {
          s.x = x;
          P.pad(g.index, 1, 0, x);
        }
      }
    },

    element: function (id) { return document.getElementById(id); },

    push: function (event) {
      var q = KeldaPage.queue;
      // Moves between two takes of the loop: only the last one matters.
      var move = KeldaEvent.motion;
      if (event.k === move && q.length > KeldaPage.head && q[q.length - 1].k === move) q[q.length - 1] = event;
      else q.push(event);
      var w = KeldaPage.waiting;
      if (w) {
        KeldaPage.waiting = null;
        w.cancel();
        w.wake();
      }
    },

    // The picture as KeldaStart.choose lays it out for the viewport (in
    // index.html, the one rule for the start-up picture and the canvas),
    // drawn with the set it wants once that set's files are here and, until
    // then, with the best set that is. The set it wants is fetched; one that
    // failed is fetched again at the next layout (a resize, a new density,
    // the network back).
    has: function (scale) { return scale === 1 || !!KeldaPage.heldSets[scale]; },
    layout: function () {
      var P = KeldaPage, c = P.canvas;
      var placed = P.placed = KeldaStart.place(c, P.has);
      P.smoothness();
      c.style.setProperty('--kelda-dpr', String(placed.dpr));
      if (!P.has(placed.want)) P.fetchSet(placed.want).then(function () { P.layout(); }, function () {});
      if (P.shown && placed.scale !== P.setScale) {
        P.setScale = placed.scale;
        P.push({ k: KeldaEvent.rescale, s: placed.scale });
      }
      P.watchDensity(placed.dpr);
      P.placeControls();
      if (typeof KeldaEarly !== 'undefined' && KeldaEarly.placeUpdate) KeldaEarly.placeUpdate();
    },
    // Enlarged by a whole factor the picture keeps its pixels' edges; at
    // any other size (a larger set scaled down, or for a moment the set of
    // the size before) it is scaled smoothly.
    smoothness: function () {
      var c = KeldaPage.canvas, shown = parseFloat(c.style.width) || 0;
      c.classList.toggle('kelda-smooth', shown % c.width !== 0);
    },

    // A change of density alone (the window dragged to a screen of another
    // scale) brings no resize: a query on the present density tells of it,
    // and is renewed at each change.
    density: null,
    watchDensity: function (dpr) {
      var P = KeldaPage;
      if (!window.matchMedia || (P.density && P.density.dpr === dpr)) return;
      if (P.density) P.density.query.removeEventListener('change', P.density.listener);
      var query = window.matchMedia('(resolution: ' + dpr + 'dppx)');
      var listener = function () { P.layout(); };
      query.addEventListener('change', listener);
      P.density = { dpr: dpr, query: query, listener: listener };
    },

    // A set's files, each by its name under assets/ (the name as served
    // less its digest), for the module to take. The page's first script
    // began fetching the set its viewport wants (index.html, KeldaEarly.sets).
    assetName: function (served) { return served.replace(/\.[0-9a-f]{12}(\.[^./]+)$/, '$1'); },
    fetchSet: function (scale) {
      var P = KeldaPage, names = KeldaStart.sets[scale];
      if (!P.fetchedSets[scale]) {
        // (The single file has no early script: its sets are inside it.)
        var early = typeof KeldaEarly !== 'undefined' && KeldaEarly.fetchSet ? KeldaEarly : null;
        var fetching = early ? early.sets[scale] || early.fetchSet(scale) : Promise.all(names.map(function (name) {
          return keldaFetch(name).then(function (r) {
            if (!r.ok) throw new Error(name + ' (HTTP ' + r.status + ')');
            return r.arrayBuffer();
          });
        }));
        if (early) delete early.sets[scale];
        var take = function (files) {
          files.forEach(function (bytes, i) { P.fetched.set(P.assetName(names[i]), new Uint8Array(bytes)); });
          P.heldSets[scale] = true;
        };
        // A set that has come already is taken now, not a task later.
        if (fetching.files) take(fetching.files);
        P.fetchedSets[scale] = fetching.files ? Promise.resolve() : fetching.then(take);
        // A set that failed is fetched afresh when next asked for, and said
        // on the console (but for one simply not kept, offline); the game
        // goes on with the sets it has. Online, its files may be gone from a
        // host that serves a newer build now: the page looks for that build,
        // to offer it.
        P.fetchedSets[scale].catch(function (e) {
          delete P.fetchedSets[scale];
          if (navigator.onLine === false) return;
          console.warn('The picture set drawn at ' + scale + ' times cannot be used: ' + (e && e.message || e));
          if (early && early.lookForUpdate) early.lookForUpdate();
        });
      }
      return P.fetchedSets[scale];
    },

    // A picture position of a pointer event, in client pixels (fractions kept).
    place: function (e) {
      var r = KeldaPage.canvas.getBoundingClientRect();
      return {
        x: (e.clientX - r.left) * KeldaPage.width / r.width,
        y: (e.clientY - r.top) * KeldaPage.height / r.height,
      };
    },

    onKey: function (e, up) {
      var P = KeldaPage;
      if (P.over) return;
      if (P.box || (up && P.swallowEnterUp)) {
        if (e.key === 'Enter') {
          e.preventDefault();
          if (!up) { P.swallowEnterUp = true; P.dismiss(); } else P.swallowEnterUp = false;
          return;
        }
      }
      if (P.onControlKey(e, up)) return;
      var sp = stackSave();
      var r = _kelda_web_key(allocateUTF8OnStack(e.code || ''), allocateUTF8OnStack(e.key || ''),
                             e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0, e.metaKey ? 1 : 0);
      stackRestore(sp);
      if (r & 0x10000) e.preventDefault();
      if (!up) P.gesture();
      P.push({ k: up ? KeldaEvent.keyUp : KeldaEvent.key, vk: r & 0xFFFF, t: P.clock.now() });  // (the time: F2 is a press)
    },

    // Enter or the space bar on a control's button holds that button down
    // until the key comes up, as a press and release at its hot spot (the
    // browser's own click is cancelled): the game sees a click, and no key.
    onControlKey: function (e, up) {
      var P = KeldaPage;
      if (e.key !== 'Enter' && e.key !== ' ' && e.code !== 'Space') return false;
      var control = up ? P.keyed : P.controlOf(e.target);
      if (!control) return false;
      e.preventDefault();
      if (!up && !P.keyed) {
        P.keyed = control;
        P.gesture();
        P.pressControl(control, true);
      } else if (up && control === P.keyed) {
        P.keyed = null;
        P.pressControl(control, false);
      }
      return true;
    },
    controlOf: function (element) {
      return KeldaPage.controls.find(function (c) { return c.button && c.button === element; }) || null;
    },
    // A left press or release at the control's hot spot, where a pointer's
    // click on it would be.
    pressControl: function (control, down) {
      var P = KeldaPage, at = P.centre(control.hot);
      P.push({ k: down ? KeldaEvent.press : KeldaEvent.release, x: at.x, y: at.y, b: 0, t: P.clock.now() });
    },
    centre: function (r) { return { x: r.x + Math.floor(r.w / 2), y: r.y + Math.floor(r.h / 2) }; },

    // The controls' buttons over the picture, each over its button as drawn
    // (index.html: data-kelda-control, which a pointer goes through to the
    // canvas), from the picture's place as laid out (in device pixels), so
    // that the page need not lay itself out again to be asked. Once shown.
    placeControls: function () {
      var P = KeldaPage, at = P.placed, dpr = at.dpr, k = at.w / dpr / P.width;
      if (!P.shown) return;
      P.element('kelda-controls').style.setProperty('--kelda-k', String(k));
      P.controls.forEach(function (c) {
        if (!c.button) return;
        var s = c.button.style;
        s.left = at.left / dpr + c.look.x * k + 'px';
        s.top = at.top / dpr + c.look.y * k + 'px';
        s.width = c.look.w * k + 'px';
        s.height = c.look.h * k + 'px';
      });
    },

    // Each control's target for a touch, in picture pixels: its button as
    // drawn, widened about its middle to 44 x 44 CSS pixels (`k` CSS pixels
    // to a picture pixel) where it is smaller; where two targets meet, each
    // ends halfway between the two buttons, so that none reaches another's.
    // Within the picture.
    targets: function (k) {
      var P = KeldaPage, C = P.controls, least = 44 / k;
      // One axis of a target: [from, to], about the button's middle.
      var grow = function (at, size, limit) {
        var s = Math.max(size, least), from = at + size / 2 - s / 2;
        return [Math.max(0, from), Math.min(limit, from + s)];
      };
      var t = C.map(function (c) { return { x: grow(c.look.x, c.look.w, P.width), y: grow(c.look.y, c.look.h, P.height) }; });
      var apart = function (a, b, x, w) { return Math.max(b[x] - a[x] - a[w], a[x] - b[x] - b[w]); };
      C.forEach(function (c, i) {
        C.forEach(function (d, j) {
          var g = t[i], o = t[j];
          if (j <= i || g.x[1] <= o.x[0] || o.x[1] <= g.x[0] || g.y[1] <= o.y[0] || o.y[1] <= g.y[0]) return;
          // The cut goes across the axis on which the two buttons lie farthest apart.
          var x = apart(c.look, d.look, 'x', 'w') >= apart(c.look, d.look, 'y', 'h') ? 'x' : 'y', w = x === 'x' ? 'w' : 'h';
          var first = c.look[x] < d.look[x], a = first ? c.look : d.look, b = first ? d.look : c.look;
          var cut = (a[x] + a[w] + b[x]) / 2, lo = first ? g : o, hi = first ? o : g;
          lo[x][1] = Math.min(lo[x][1], cut);
          hi[x][0] = Math.max(hi[x][0], cut);
        });
      });
      return t.map(function (r) { return { x: r.x[0], y: r.y[0], w: r.x[1] - r.x[0], h: r.y[1] - r.y[0] }; });
    },
    // The control whose touch target holds `at` (picture pixels), or null.
    // The targets are worked out again when the picture's size has changed.
    shaped: null,         // {k, targets}
    touched: function (at) {
      var P = KeldaPage, k = P.canvas.getBoundingClientRect().width / P.width;
      if (!P.shaped || P.shaped.k !== k) P.shaped = { k: k, targets: P.targets(k) };
      var t = P.shaped.targets;
      for (var i = 0; i < t.length; ++i) {
        if (at.x >= t[i].x && at.y >= t[i].y && at.x < t[i].x + t[i].w && at.y < t[i].y + t[i].h) return P.controls[i];
      }
      return null;
    },
    // Where a touch on `control` presses: where it is, when that is on the
    // hot spot, else the hot spot's centre.
    pressPoint: function (control, at) {
      var h = control.hot;
      if (at.x >= h.x && at.y >= h.y && at.x < h.x + h.w && at.y < h.y + h.h) return at;
      return KeldaPage.centre(h);
    },

    // EXIT tapped once keeps its pressed look for two seconds: a second tap
    // on it meanwhile closes the game; the time running out, or any other
    // press, lets it go without closing (released away from it).
    armExit: function () {
      var P = KeldaPage;
      P.exitArmed = { timer: setTimeout(function () { P.disarmExit(); }, 2000) };
      P.say('Tap EXIT again to close the game.');
    },
    disarmExit: function () {
      var P = KeldaPage;
      if (!P.exitArmed) return;
      clearTimeout(P.exitArmed.timer);
      P.exitArmed = null;
      if (!P.over) P.push({ k: KeldaEvent.release, x: -1, y: -1, b: 0, t: P.clock.now() });
    },

    buttonBit: function (b) { return b === 0 ? 1 : b === 1 ? 4 : 2; },

    // (`held`: the place in picture pixels of a press kept while the page
    // showed its start-up picture, src/web/index.html.)
    onPointer: function (e, what, held) {
      var P = KeldaPage;
      if (P.over) return;
      var at = held || P.place(e), t = P.clock.now();
      if (e.pointerType === 'touch') return P.onTouch(e, what, at, t);
      if (what === 'move') {
        // Another button pressed or let go while one is held comes as a move.
        if (e.button >= 0 && e.button <= 2) {
          var down = (e.buttons & P.buttonBit(e.button)) !== 0;
          if (down) P.gesture();
          P.push({ k: down ? KeldaEvent.press : KeldaEvent.release, x: at.x, y: at.y, b: e.button, t: t });
        }
        P.push({ k: KeldaEvent.motion, x: at.x, y: at.y, t: t });
        return;
      }
      if (what === 'cancel' || e.button < 0 || e.button > 2) return;
      e.preventDefault();
      if (what === 'down') {
        P.disarmExit();
        P.canvas.focus();
        P.gesture();
        try { P.canvas.setPointerCapture(e.pointerId); } catch (_) {}
      }
      P.push({ k: what === 'down' ? KeldaEvent.press : KeldaEvent.release, x: at.x, y: at.y, b: e.button, t: t });
    },

    // A touch is a left press and release; on or near a control (its
    // target) it is one on the control's hot spot, and on a red button it
    // also holds that button's arrow key. EXIT takes a second tap.
    onTouch: function (e, what, at, t) {
      var P = KeldaPage;
      e.preventDefault();
      if (what === 'move') return;
      var control = P.touched(at);
      if (what === 'down') {
        P.canvas.focus();
        var confirming = !!P.exitArmed && !!control && control.id === 'exit';
        if (!confirming) P.disarmExit();
        var pressed = control ? P.pressPoint(control, at) : at;
        P.touches.set(e.pointerId, { control: control, at: pressed, confirming: confirming });
        if (confirming) return;  // EXIT is held down already
        P.push({ k: KeldaEvent.press, x: pressed.x, y: pressed.y, b: 0, t: t });
        if (control && control.vk) P.push({ k: KeldaEvent.key, vk: control.vk, t: t });
        return;
      }
      if (!P.touches.has(e.pointerId)) return;
      var held = P.touches.get(e.pointerId);
      P.touches.delete(e.pointerId);
      P.gesture();
      if (held.control && held.control.vk) P.push({ k: KeldaEvent.keyUp, vk: held.control.vk, t: t });
      var still = !!held.control && control === held.control && what === 'up';
      if (held.confirming) {
        if (P.exitArmed) clearTimeout(P.exitArmed.timer);
        P.exitArmed = null;
        P.push({ k: KeldaEvent.release, x: still ? held.at.x : -1, y: still ? held.at.y : -1, b: 0, t: t });
        return;
      }
      if (still && held.control.id === 'exit') return P.armExit();
      var to = still ? held.at : at;
      P.push({ k: KeldaEvent.release, x: to.x, y: to.y, b: 0, t: t });
    },

    listen: function () {
      var P = KeldaPage, c = P.canvas;
      window.addEventListener('keydown', function (e) { P.onKey(e, false); });
      window.addEventListener('keyup', function (e) { P.onKey(e, true); });
      ['down', 'up', 'move', 'cancel'].forEach(function (what) {
        c.addEventListener('pointer' + what, function (e) { P.onPointer(e, what); });
      });
      c.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      c.addEventListener('contextrestored', function () { P.push({ k: KeldaEvent.expose }); });
      // A click on a control's button that no key of ours made (assistive
      // technology's own press) is a click on its hot spot.
      P.controls.forEach(function (control) {
        if (!control.button) return;
        control.button.addEventListener('click', function (e) {
          e.preventDefault();
          if (P.over) return;
          P.gesture();
          P.pressControl(control, true);
          P.pressControl(control, false);
        });
      });
      // (The focus is shown to a keyboard's player alone: index.html's watch.)
      window.addEventListener('resize', function () { P.layout(); });
      window.addEventListener('online', function () { P.layout(); });
      document.addEventListener('visibilitychange', P.onVisibility);
      P.element('kelda-box').addEventListener('pointerdown', function (e) {
        e.preventDefault();
        P.dismiss();
      });
      // What came while the page showed its start-up picture, in order.
      if (typeof KeldaStart !== 'undefined') {
        KeldaStart.take().forEach(function (h) {
          if (h.key) P.onKey(h.e, h.up);
          else P.onPointer(h.e, h.what, h.at);
        });
      }
    },
    // The start-up picture gives way to the canvas, or to a failure's panel.
    endStartPicture: function () {
      if (typeof KeldaStart !== 'undefined') KeldaStart.end();
    },

    // The pads are listened for once the first frame has been painted: the
    // browser's first listener for them starts its gamepad service, which
    // takes milliseconds of the page's thread. (A pad is seen at its first
    // press, and no press comes before the picture.)
    listenToPads: function () {
      var P = KeldaPage;
      window.addEventListener('gamepadconnected', function (e) { P.onPad(e, true); });
      window.addEventListener('gamepaddisconnected', function (e) { P.onPad(e, false); });
    },
    // `f` once the frame under way has been painted.
    afterPaint: function (f) {
      if (document.hidden) setTimeout(f, 0);
      else requestAnimationFrame(function () { setTimeout(f, 0); });
    },

    // Browsers keep sound locked until the first key or press: the audio
    // starts there, and a cue asked for before it is not heard. A browser
    // that gives no audio leaves the game silent, said on the console once.
    gesture: function () {
      var P = KeldaPage;
      if (P.audio === null) {
        P.audio = false;
        var Context = window.AudioContext || window.webkitAudioContext;
        if (Context) {
          // The shortest latency the device allows, so that a cue is heard at its
          // step (an older context that takes no options: its own).
          try { P.audio = new Context({ latencyHint: 'interactive' }); } catch (_) {
            try { P.audio = new Context(); } catch (e) { console.warn('No sound: ' + (e && e.message || e)); }
          }
        } else {
          console.warn('No sound: this browser has no Web Audio');
        }
      }
      if (P.audio && P.audio.state === 'suspended' && P.sounding) P.audio.resume().catch(function () {});
    },

    // A player's voice for its cue (of the file `name`) as web_backend_early.js
    // prepared it.
    addVoice: function (cue, name) {
      var P = KeldaPage;
      P.voices.push({ name: name, buffer: cue.buffer, bytes: cue.bytes, decoding: false, asked: false, source: null });
      return P.voices.length - 1;
    },

    // The cues' sound is decoded once the first frame is up, each in turn,
    // off the way to it. A decoding that fails leaves its cue silent, as a
    // device that cannot play it would, and says so on the console, once. A
    // cue asked for meanwhile is started as soon as its sound is there, in
    // the order they were asked.
    asked: [],
    decodeCues: function () {
      var P = KeldaPage;
      var next = function () {
        var v = P.voices.find(function (w) { return w.bytes; });
        if (!v) return;
        var bytes = v.bytes;
        v.bytes = null;
        v.decoding = true;
        keldaDecode(bytes).catch(function (e) {
          console.warn('The cue ' + v.name + ' cannot be played: ' + (e && e.message || e));
          return null;
        }).then(function (buffer) {
          v.buffer = buffer;
          v.decoding = false;
          P.startAsked();
          next();
        });
      };
      next();
    },
    startAsked: function () {
      var P = KeldaPage;
      while (P.asked.length && !P.voices[P.asked[0]].bytes && !P.voices[P.asked[0]].decoding) {
        var voice = P.asked.shift();
        P.voices[voice].asked = false;
        P.play(voice);
      }
    },

    // One voice per player: while its cue sounds a request adds nothing; the
    // voices mix in the audio graph.
    play: function (voice) {
      var P = KeldaPage, v = P.voices[voice], audio = P.audio;
      if (!v || !audio || v.source) return;
      if (v.bytes || v.decoding) {
        if (!v.asked) {
          v.asked = true;
          P.asked.push(voice);
        }
        return;
      }
      if (!v.buffer) return;
      try {
        var source = audio.createBufferSource();
        source.buffer = v.buffer;
        source.connect(audio.destination);
        source.onended = function () {
          source.disconnect();
          if (v.source !== source) return;
          v.source = null;
          if (--P.sounding === 0) P.quiet();
        };
        v.source = source;
        ++P.sounding;
        clearTimeout(P.silence);
        if (audio.state === 'suspended') audio.resume().catch(function () {});
        source.start();
      } catch (_) {
        if (v.source) --P.sounding;
        v.source = null;
      }
    },

    // The audio is suspended after three seconds of silence, so that an idle
    // game costs nothing; the next cue resumes it and plays once it runs.
    quiet: function () {
      var P = KeldaPage;
      clearTimeout(P.silence);
      P.silence = setTimeout(function () {
        if (!P.sounding && P.audio && P.audio.state === 'running') P.audio.suspend().catch(function () {});
      }, 3000);
    },

    say: function (text) { KeldaPage.element('kelda-news').textContent = text; },

    showBox: function () {
      var P = KeldaPage, m = P.messages.shift();
      P.box = m || null;
      P.element('kelda-box').hidden = !m;
      if (!m) return;
      P.element('kelda-box-title').textContent = m.title;
      P.element('kelda-box-text').textContent = m.text;
    },

    dismiss: function () {
      var P = KeldaPage;
      P.showBox();
      if (!P.box) P.canvas.focus();
    },

    // The page's early watch (src/web/index.html) is told that the start
    // has come to an end, one way or the other.
    settle: function () {
      if (typeof KeldaEarly !== 'undefined' && KeldaEarly.settle) KeldaEarly.settle();
    },

    // (A panel too tall for the page, at a large zoom, scrolls from its top:
    // index.html's overflow and auto margins.)
    notice: function (title, text, again) {
      var P = KeldaPage;
      P.settle();
      P.over = true;
      P.endStartPicture();
      P.canvas.hidden = true;
      P.element('kelda-controls').hidden = true;
      P.element('kelda-box').hidden = true;
      P.element('kelda-notice-title').textContent = title;
      P.element('kelda-notice-text').textContent = text;
      var button = P.element('kelda-again');
      button.hidden = !again;
      button.onclick = function () { location.reload(); };
      P.element('kelda-notice').hidden = false;
      if (again) button.focus({ preventScroll: true });  // the panel read from its top
    },
  },

  kelda_web_init__deps: ['$KeldaPage'],
  kelda_web_init: function (width, height, controls, count) {
    var P = KeldaPage;
    P.width = width;
    P.height = height;
    P.clock = globalThis.keldaTestClock || P.realClock();
    P.onVisibility();
    P.fetched = new Map();
    P.touches = new Map();
    P.canvas = P.element('kelda');
    P.context = P.canvas.getContext('2d', { alpha: false });
    var area = function (at) { return { x: HEAP32[at], y: HEAP32[at + 1], w: HEAP32[at + 2], h: HEAP32[at + 3] }; };
    for (var i = 0; i < count; ++i) {
      var at = (controls >> 2) + 10 * i, id = UTF8ToString(HEAP32[at + 9]);
      P.controls.push({ id: id, hot: area(at), look: area(at + 4), vk: HEAP32[at + 8],
                        button: id ? document.querySelector('[data-kelda-control="' + id + '"]') : null });
    }
    P.listen();
    P.layout();
  },

  // What a pad's control stands for (web_backend.cpp), queued as the page's
  // own keys and presses.
  kelda_web_queue__deps: ['$KeldaPage'],
  // They wait until the module's call has returned (KeldaPage.pad): a push
  // may wake the loop, which must not resume inside another call of the module.
  kelda_web_queue: function (kind, vk, x, y) {
    var P = KeldaPage;
    P.padOut.push({ k: kind, vk: vk, x: x, y: y, b: 0, t: P.clock.now() });
  },

  kelda_web_now__deps: ['$KeldaPage'],
  kelda_web_now: function () { return KeldaPage.clock.now(); },

  // The next change of the page's visibility that the module has not taken:
  // 0 none, 1 hidden, 2 shown, its moment at `at`.
  kelda_web_sighting__deps: ['$KeldaPage'],
  kelda_web_sighting: function (at) {
    var s = KeldaPage.sightings.shift();
    if (!s) return 0;
    HEAPF64[at >> 3] = s.t;
    return s.hidden ? 1 : 2;
  },

  kelda_web_take__deps: ['$KeldaPage'],
  kelda_web_take: function (fields) {
    var P = KeldaPage, q = P.queue;
    if (P.head >= q.length) {
      q.length = 0;
      P.head = 0;
      return 0;
    }
    var e = q[P.head++], f = fields >> 3;
    HEAPF64[f + KeldaField.kind] = e.k;
    HEAPF64[f + KeldaField.vk] = e.vk || 0;
    HEAPF64[f + KeldaField.x] = e.x || 0;
    HEAPF64[f + KeldaField.y] = e.y || 0;
    HEAPF64[f + KeldaField.button] = e.b || 0;
    HEAPF64[f + KeldaField.time] = e.t || 0;
    HEAPF64[f + KeldaField.scale] = e.s || 0;
    return 1;
  },

  // Until the next event, the deadline (ms on the clock; -1: none) or a
  // change of the page's visibility.
  kelda_web_wait__deps: ['$KeldaPage'],
  kelda_web_wait: function (deadline) {
    Asyncify.handleSleep(function (wakeUp) {
      var P = KeldaPage;
      if (P.head < P.queue.length || P.sightings.length) return wakeUp();
      var done = false;
      var wake = function () {
        if (done) return;
        done = true;
        P.waiting = null;
        wakeUp();
      };
      P.waiting = { wake: wake, cancel: P.clock.wait(deadline, wake), idle: deadline < 0 };
    });
  },

  // The blocking pause of `ms` (-1: until the page is shown): the game
  // sleeps, the page goes on queuing input. A change of the page's
  // visibility ends it early; the module then pauses for what is left.
  kelda_web_sleep__deps: ['$KeldaPage'],
  kelda_web_sleep: function (ms) {
    Asyncify.handleSleep(function (wakeUp) {
      var P = KeldaPage, done = false;
      var wake = function () {
        if (done) return;
        done = true;
        P.pausing = null;
        wakeUp();
      };
      if (P.sightings.length) return wakeUp();
      P.pausing = wake;
      if (ms >= 0) P.clock.sleep(ms, wake);
    });
  },

  // Puts an area of the canvas: w x h pixels of RGBA bytes at `rgba`; the
  // canvas holds the frame's pixels, `width` x `height`.
  kelda_web_put__deps: ['$KeldaPage'],
  kelda_web_put: function (width, height, rgba, x, y, w, h) {
    var P = KeldaPage, c = P.canvas;
    if (c.width !== width || c.height !== height) {
      c.width = width;
      c.height = height;
      P.smoothness();
    }
    P.context.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h), x, y);
  },

  kelda_web_show__deps: ['$KeldaPage'],
  kelda_web_show: function () {
    var P = KeldaPage;
    P.settle();
    P.canvas.hidden = false;
    P.element('kelda-controls').hidden = false;
    P.endStartPicture();
    P.canvas.focus();
    // The loop draws its first frame with the set that is here (it asks
    // kelda_web_factor); later sets come to it as events.
    P.layout();
    P.setScale = P.placed.scale;
    P.shown = true;
    P.placeControls();
    P.afterPaint(P.decodeCues);
    P.afterPaint(P.listenToPads);
  },

  kelda_web_factor__deps: ['$KeldaPage'],
  kelda_web_factor: function () { return KeldaPage.setScale; },

  kelda_web_cursor__deps: ['$KeldaPage'],
  kelda_web_cursor: function (hand) { KeldaPage.canvas.style.cursor = hand ? 'pointer' : 'default'; },

  // An error in a handler: a box over the picture until a click or Return.
  kelda_web_message__deps: ['$KeldaPage'],
  kelda_web_message: function (title, text) {
    var P = KeldaPage;
    P.messages.push({ title: UTF8ToString(title), text: UTF8ToString(text) });
    if (!P.box) P.showBox();
  },

  kelda_web_fail__deps: ['$KeldaPage'],
  kelda_web_fail: function (title, text, again) {
    KeldaPage.notice(UTF8ToString(title), UTF8ToString(text), !!again);
  },

  // The game's news (game_news.h) in words, for the live region to say once.
  kelda_web_news__deps: ['$KeldaPage'],
  // Told in the order of the bits; # is the miss mark's number, $ the score.
  kelda_web_news: function (what, score, mark) {
    var words = { newGame: 'New game.', dropped: 'A food dropped.', miss: 'Miss # of 3.', wiped: 'The misses are wiped.',
                  over: 'Game over. Score $.', score: 'Score $.', paused: 'Paused.', playing: 'Playing.',
                  soundOn: 'Sound on.', soundOff: 'Sound off.' };
    KeldaPage.say(Object.keys(KeldaNews).filter(function (k) { return what & KeldaNews[k]; }).map(function (k) {
      return words[k].replace('#', mark).replace('$', score);
    }).join(' '));
    // A game under way holds back the offer of a new build (index.html).
    if (what & (KeldaNews.newGame | KeldaNews.over)) {
      KeldaPage.playing = !(what & KeldaNews.over);
      if (typeof KeldaEarly !== 'undefined' && KeldaEarly.inGame) KeldaEarly.inGame(KeldaPage.playing);
    }
  },

  kelda_web_closed__deps: ['$KeldaPage'],
  kelda_web_closed: function () {
    KeldaPage.notice(document.title, 'Kelda has been closed.', true);
  },

  // The voice of the cue, or -1 with the fault written to `error`; waits
  // only for a cue whose file has not come yet.
  kelda_web_open_cue__deps: ['$KeldaPage'],
  kelda_web_open_cue: function (file, error, size) {
    var P = KeldaPage, name = UTF8ToString(file);
    var failed = function (e) {
      stringToUTF8(e && e.message ? e.message : String(e), error, size);
      return -1;
    };
    var prepared = KeldaBuild.early[name] || (KeldaBuild.early[name] = keldaPrepareCue(name));
    // (Resumed after a wait, the call comes again: the wait's answer is given.)
    if (Asyncify.state === Asyncify.State.Normal) {
      if (prepared.cue) return P.addVoice(prepared.cue, name);
      if (prepared.error) return failed(prepared.error);
    }
    return Asyncify.handleSleep(function (wakeUp) {
      prepared.then(function (cue) { wakeUp(P.addVoice(cue, name)); }, function (e) { wakeUp(failed(e)); });
    });
  },

  kelda_web_play__deps: ['$KeldaPage'],
  kelda_web_play: function (voice) { KeldaPage.play(voice); },

  kelda_web_fetched_size__deps: ['$KeldaPage'],
  kelda_web_fetched_size: function (name) {
    var bytes = KeldaPage.fetched.get(UTF8ToString(name));
    return bytes ? bytes.length : -1;
  },

  kelda_web_fetched_copy__deps: ['$KeldaPage'],
  // The module keeps its own copy: the page's is let go.
  kelda_web_fetched_copy: function (name, to) {
    var key = UTF8ToString(name), bytes = KeldaPage.fetched.get(key);
    if (bytes) HEAPU8.set(bytes, to);
    KeldaPage.fetched.delete(key);
  },
});
