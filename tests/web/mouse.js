// The mouse as on the desktop, in 1:1 pixels of the picture at any factor:
// a right or middle press gives the press event and no click, its release
// going to whatever lies under the pointer (so a right press released
// elsewhere leaves its pressed look); a left press keeps the mouse, so its
// release outside the picture still comes and gives no click; and a second
// press within 2 pixels and 500 ms is a double click, which clicks nothing.
'use strict';
const { run, clock, Game, SPOTS } = require('./lib/harness');

const { GAME, PAUSE, SOUND } = SPOTS;

run(async (t) => {
  const server = await t.serve(t.site);
  // At factor 2: the page divides its positions back to the picture's pixels.
  const page = await t.open(t.browser, server.url, { viewport: { width: 1000, height: 700 } });
  await clock.idle(page);
  const game = new Game(t, page);

  await game.click(...PAUSE, { button: 'right', releaseAt: [200, 120] });
  t.has(await game.check('a right press on PAUSE released elsewhere'), 'its pressed look stays', /shown=.*Image6/);
  await game.click(...SOUND, { button: 'middle' });
  t.has(await game.check('a middle click on SOUND'), 'no click: the sound stays on', /sound=1 /);
  await game.click(...GAME, { releaseAt: [-20, 10] });
  t.has(await game.check('a left press on GAME released outside the picture'), 'no click: no game', /playing=0 /);
  await game.until(600);
  await game.click(...GAME);
  await game.until(1000);
  await game.click(...PAUSE);
  await game.click(PAUSE[0] + 1, PAUSE[1] - 1, { double: true });
  t.has(await game.check('a double click on PAUSE'), 'paused once, not resumed', /paused=1 .*timer=off/);
  await game.until(1500);
  await game.click(...PAUSE);
  t.has(await game.check('a single click on PAUSE after 500 ms'), 'resumed', /paused=0 .*timer=on/);
  await t.clean(page, 'the mouse');
  await server.close();
});
