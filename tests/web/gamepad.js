// A gamepad in the browser, through the Gamepad API with the desktop's
// mapping: a scripted standard-mapping pad, put in the page in place of the
// browser's, plugged in during play: Start clicks GAME, the stick pushed
// right moves the cook, A catches, the picture each time the composer's for
// the keys and clicks that they stand for. The pads are not read at all
// before a pad comes, nor while the page is hidden, nor after the last one
// has gone.
'use strict';
const { run, clock, Game } = require('./lib/harness');

const START = 9, A = 0, RIGHT = 39, SPACE = 32;
const GAME_CENTRE = [338, 32];  // Start's click: the new-game button's centre

// The stand-in: navigator.getGamepads() gives the scripted pad once it is
// plugged in, and counts how often the page reads it.
const SCRIPTED_PAD = `(() => {
  const pad = { index: 0, id: 'scripted pad', connected: true, mapping: 'standard', timestamp: 0,
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
                axes: [0, 0, 0, 0] };
  let plugged = false;
  globalThis.keldaPad = {
    reads: 0,
    plug(on) {
      plugged = on;
      pad.connected = on;
      const e = new Event(on ? 'gamepadconnected' : 'gamepaddisconnected');
      Object.defineProperty(e, 'gamepad', { value: pad });
      window.dispatchEvent(e);
    },
    button(i, down) { pad.buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 }; },
    stick(x) { pad.axes[0] = x; },
  };
  navigator.getGamepads = () => { ++globalThis.keldaPad.reads; return plugged ? [pad] : []; };
})()`;

run(async (t) => {
  const server = await t.serve(t.site);
  const page = await t.open(server.url, { before: SCRIPTED_PAD });
  await clock.idle(page);
  const game = new Game(t, page);
  const reads = () => page.evaluate(() => globalThis.keldaPad.reads);
  const realWait = (ms) => new Promise((r) => setTimeout(r, ms));

  await realWait(200);
  t.check(await reads() === 0, 'the page read the pads before any pad came');
  await page.evaluate(() => globalThis.keldaPad.plug(true));

  // A change of the pad at the game's next moment, read by the page's poll.
  const change = async (what, arg, lines) => {
    const now = await game.now();
    const before = await reads();
    await page.evaluate(what, arg);
    await page.waitForFunction((n) => globalThis.keldaPad.reads >= n + 2, { timeout: 10000 }, before);
    await clock.idle(page);
    game.script.push(...lines(now));
  };
  const [gx, gy] = GAME_CENTRE;
  const press = (b) => globalThis.keldaPad.button(b, true), release = (b) => globalThis.keldaPad.button(b, false);
  const stick = (x) => globalThis.keldaPad.stick(x);
  await change(press, START, (n) => [`${n} press ${gx} ${gy} left`]);
  await change(release, START, (n) => [`${n} release ${gx} ${gy} left`]);
  await game.until(600);
  await change(stick, 0.9, (n) => [`${n} key ${RIGHT}`]);   // out past the dead zone
  await change(stick, 0.1, (n) => [`${n} keyup ${RIGHT}`]);  // back within it
  await game.until(1400);
  await change(press, A, (n) => [`${n} key ${SPACE}`]);
  await change(release, A, (n) => [`${n} keyup ${SPACE}`]);
  await game.until(2500);
  const ref = await game.check('a game played from the pad');
  t.has(ref, 'a game played from the pad', /playing=1/);
  t.has(ref, 'a game played from the pad', /cook=2/);

  // Hidden: no reading. Gone: no reading.
  {
    const other = await t.browser.newPage({ width: 600, height: 400 });
    await other.goto('about:blank');
    await other.bringToFront();
    const hidden = await page.waitForFunction(() => document.hidden, { timeout: 5000 }).then(() => true, () => false);
    if (hidden) {
      const n = await reads();
      await realWait(200);
      t.check(await reads() === n, 'the page read the pads while it was hidden');
    } else {
      t.note('no hidden page here: another page in front leaves it shown');
    }
    await page.bringToFront();
    await other.close();
  }
  await page.evaluate(() => globalThis.keldaPad.plug(false));
  await realWait(100);
  const gone = await reads();
  await realWait(200);
  t.check(await reads() === gone, 'the page went on reading the pads after the last one had gone');
  await t.clean(page, 'the pad');
  await server.close();
});
