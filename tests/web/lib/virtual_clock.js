// A clock for the page under test, put in before the game's script runs: time
// moves only when the test says so, as in the headless replays, so that every
// picture can be compared with kelda-replay's for the same script. The page
// takes it instead of the browser's clock when it finds it
// (globalThis.keldaTestClock). The blocking pause adds its length at once, as
// headless; the picture that it holds is kept for the test to compare.
globalThis.keldaTestClock = (() => {
  let now = 0;
  let pending = null;  // the loop's wait: {deadline, wake}
  let sleeping = 0;
  let waits = 0;
  const held = [];  // the canvas as each pause found it: {ms, width, height, rgb}

  const snapshot = () => {
    const canvas = document.getElementById('kelda');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array(canvas.width * canvas.height * 3);
    for (let i = 0, o = 0; i < data.length; i += 4) {
      rgb[o++] = data[i];
      rgb[o++] = data[i + 1];
      rgb[o++] = data[i + 2];
    }
    return { width: canvas.width, height: canvas.height, rgb };
  };
  const turn = () => new Promise((resolve) => setTimeout(resolve, 0));

  const clock = {
    now: () => now,
    wait(deadline, wake) {
      ++waits;
      const p = { deadline, wake };
      pending = p;
      return () => { if (pending === p) pending = null; };
    },
    sleep(ms, wake) {
      held.push(Object.assign({ ms }, snapshot()));
      now += ms;
      ++sleeping;
      setTimeout(() => { --sleeping; wake(); }, 0);
    },

    // For the test.
    get waits() { return waits; },
    get time() { return now; },
    get deadline() { return pending ? pending.deadline : -1; },
    // The held pictures since the last call, their pixels as base64 text
    // (which every engine's protocol carries quickly).
    takeHeld() {
      return held.splice(0).map((h) => {
        let text = '';
        for (let i = 0; i < h.rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, h.rgb.subarray(i, i + 0x8000));
        return { ms: h.ms, width: h.width, height: h.height, rgb: btoa(text) };
      });
    },
    waiting() { return pending !== null && !sleeping; },
    // Resolves once the game waits for input or for a tick.
    async idle() {
      for (let i = 0; i < 2000; ++i) {
        if (pending && !sleeping) return now;
        await turn();
      }
      // Most often a call on the way to a wait or a pause that the module
      // cannot resume: asyncify_list_test names such a function.
      throw new Error('the game never came to wait: first check that src/web/asyncify_only.txt lists every ' +
                      'function between the loop and the pause (the asyncify_list test names any it lacks)');
    },
    // Lets the game run to `to` ms: every tick that falls due by then, and
    // the pauses they hold, as the replay tool runs them.
    async advance(to) {
      for (;;) {
        await clock.idle();
        if (pending.deadline >= 0 && pending.deadline <= to) {
          now = Math.max(now, pending.deadline);
          const p = pending;
          pending = null;
          p.wake();
          continue;
        }
        now = Math.max(now, to);
        return now;
      }
    },
  };
  return clock;
})();
