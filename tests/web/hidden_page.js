// A hidden page holds the game's time: with another tab in front for 20 s the
// game stands exactly where it was, and once back it plays on as if the
// hidden stretch had never been: every picture equals the composer's for the
// same game with no hidden stretch in it. With the browser's own clock, the
// picture as the page is hidden is the picture as it is shown again.
'use strict';
const { run, at, clock, Game, SPOTS } = require('./lib/harness');

const { GAME } = SPOTS, LEFT = 37, RIGHT = 39;
const HIDDEN_MS = 20000;

const visibility = (page, state) => page.waitForFunction((s) => document.visibilityState === s, { timeout: 10000 }, state);

async function hide(t, page) {
  const other = await t.browser.newPage({ width: 600, height: 400 });
  await other.goto('about:blank');
  await other.bringToFront();
  await visibility(page, 'hidden');
  return other;
}

run(async (t) => {
  const server = await t.serve(t.site);

  // On the test's clock, against the composer's pictures.
  const page = await t.open(server.url);
  await clock.idle(page);
  const game = new Game(t, page);
  await game.click(...GAME);
  await game.until(1500);
  await game.key('ArrowRight', RIGHT);
  await game.until(3000);
  const before = await game.check('the game as the page is hidden');
  t.has(before, 'the game as the page is hidden', /playing=1/);
  const atSwitch = await t.canvasRgb(page);

  const other = await hide(t, page);
  const from = await clock.time(page);
  await clock.advance(page, from + HIDDEN_MS);
  await clock.idle(page);
  t.same(await t.canvasRgb(page), atSwitch, `the picture after ${HIDDEN_MS / 1000} s hidden`);
  t.check((await clock.held(page)).length === 0, 'a pause went on while the page was hidden');

  await page.bringToFront();
  await visibility(page, 'visible');
  await other.close();
  t.same(await t.canvasRgb(page), atSwitch, 'the picture as the page is shown again');
  // From here the game's time is the test clock's less the hidden stretch.
  const moment = async () => page.evaluate(async () => {
    const c = globalThis.keldaTestClock;
    await c.idle();
    let m = c.time + 1;
    if (c.deadline === m) ++m;
    await c.advance(m);
    return m;
  });
  await clock.advance(page, from + HIDDEN_MS + 600);
  const press = await moment();
  await page.keyboard.press('ArrowLeft');
  game.script.push(`${press - HIDDEN_MS} key ${LEFT}`, `${press - HIDDEN_MS} keyup ${LEFT}`);
  await clock.advance(page, from + HIDDEN_MS + 2500);
  const end = await clock.idle(page);
  const after = t.reference([...game.script, `${end - HIDDEN_MS} idle`]);
  t.same(await t.canvasRgb(page), after.end, 'the game played on after the hidden stretch');
  t.check(after.state !== before.state, 'the game did not go on after the page was shown');
  await t.clean(page, 'the hidden page on the test clock');
  await page.close();

  // On the browser's own clock: the picture stands still while hidden.
  const real = await t.open(server.url, {
    realClock: true,
    before: `(() => {
      globalThis.keldaSeen = {};
      document.addEventListener('visibilitychange', () => {
        const c = document.getElementById('kelda');
        globalThis.keldaSeen[document.visibilityState] = c.toDataURL();
      });
    })()`,
  });
  await real.waitForFunction(() => !document.getElementById('kelda').hidden, { timeout: 20000 });
  const p = await at(real, ...GAME);
  await real.mouse.click(p.x, p.y);
  await new Promise((r) => setTimeout(r, 1500));
  const away = await hide(t, real);
  await new Promise((r) => setTimeout(r, 3000));
  await real.bringToFront();
  await visibility(real, 'visible');
  await away.close();
  const seen = await real.evaluate(() => globalThis.keldaSeen);
  t.check(seen.hidden && seen.hidden === seen.visible, 'on the browser\'s clock the picture moved while the page was hidden');
  await new Promise((r) => setTimeout(r, 1500));
  const later = await real.evaluate(() => document.getElementById('kelda').toDataURL());
  t.check(later !== seen.visible, 'on the browser\'s clock the game did not go on once the page was shown');
  await t.clean(real, 'the hidden page on the browser\'s clock');
  await server.close();
});
