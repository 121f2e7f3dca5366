// Touch: a tap on a hot-spot is a left press and release there (GAME starts
// a game), a tap on a big red button also presses its arrow key and so moves
// the cook, while a mouse click on a red button only shows its pressed look,
// as on the desktop. Each picture against the replay of the same script.
// Two fingers spread apart on the picture or around it do not zoom the page.
// WebKitGTK's driver has no touch (it makes a touch into mouse events), so
// this runs in Chromium and Firefox.
'use strict';
const { run, at, clock, Game, SPOTS } = require('./lib/harness');

const { LEFT, RIGHT } = require('./lib/keys');

const { GAME, RIGHT_BUTTON, LEFT_BUTTON } = SPOTS, FLOOR = [200, 160];

run(async (t) => {
  const server = await t.serve(t.site);
  const page = await t.open(t.browser, server.url, { viewport: { width: 600, height: 400, hasTouch: true } });
  await clock.idle(page);
  const game = new Game(t, page);
  const tap = async ([x, y], vk) => {
    const now = await game.now();
    const p = await at(page, x, y);
    await page.touchscreen.tap(p.x, p.y);
    game.script.push(`${now} press ${x} ${y} left`);
    if (vk) game.script.push(`${now} key ${vk}`, `${now} keyup ${vk}`);
    game.script.push(`${now} release ${x} ${y} left`);
  };

  await tap(GAME);
  t.has(await game.check('a tap on GAME'), 'a tap on GAME starts a game', /playing=1/);
  await game.until(700);
  await tap(RIGHT_BUTTON, RIGHT);
  t.has(await game.check('a tap on the right red button'), 'the right red button moves the cook', /cook=2 /);
  await game.until(1000);
  await tap(RIGHT_BUTTON, RIGHT);
  t.has(await game.check('a second tap on the right red button'), 'to column 3', /cook=3 /);
  await game.until(1300);
  await tap(LEFT_BUTTON, LEFT);
  t.has(await game.check('a tap on the left red button'), 'the left red button moves the cook', /cook=2 /);
  await game.until(1600);
  await tap(FLOOR);
  t.has(await game.check('a tap on the floor'), 'a tap elsewhere does nothing', /cook=2 /);
  await game.until(1900);
  await game.click(...RIGHT_BUTTON);
  t.has(await game.check('a mouse click on the right red button'), 'a click only shows the pressed look', /cook=2 /);

  const pinch = async (x, y) => {
    await page.pinch(x, y, 10, 150);
    return page.evaluate(() => visualViewport.scale);
  };
  const middle = await at(page, 186, 114), above = await at(page, 186, -30);
  for (const [what, { x, y }] of [['on the picture', middle], ['around it', above]]) {
    const scale = await pinch(x, y);
    t.check(scale === 1, `a pinch ${what} zoomed the page to ${scale}`);
  }
  await t.clean(page, 'touch');
  await server.close();
});
