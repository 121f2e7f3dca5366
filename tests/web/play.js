// A game played through the page with real key and mouse input, every
// picture on the canvas checked against the composer's picture for the same
// script (kelda-replay), the pauses' pictures included: GAME clicked and the
// toss-in, the cook moved to every column, a catch scored, a drop eaten by
// the mouse, a miss mark, a pause with P and the resume with PAUSE.
'use strict';
const { run, clock, Game, SPOTS } = require('./lib/harness');

const { LEFT, RIGHT, P } = require('./lib/keys');

const { GAME, PAUSE } = SPOTS;

run(async (t) => {
  const server = await t.serve(t.site);
  const page = await t.open(t.browser, server.url);
  await clock.idle(page);
  const game = new Game(t, page);


  await game.click(...GAME);
  let ref = await game.check('GAME and the toss-in');
  t.check(ref.held.length === 2, `the toss-in holds ${ref.held.length} pictures, not 2`);
  t.has(ref, 'the toss-in', /cook=1 .*playing=1/);

  const moves = [[400, 'ArrowRight', RIGHT, 2], [450, 'ArrowRight', RIGHT, 3], [500, 'ArrowLeft', LEFT, 2],
                 [550, 'ArrowLeft', LEFT, 1]];
  for (const [ms, name, vk, column] of moves) {
    await game.until(ms);
    await game.key(name, vk);
    t.has(await game.check(`the cook moved to column ${column}`), `column ${column}`, new RegExp(`cook=${column} `));
  }

  await game.until(3700);
  t.has(await game.check('a catch scored'), 'a catch', /score=1 .*label="1"/);

  await game.until(4100);
  ref = await game.check('a drop eaten by the mouse');
  t.check(ref.trace.includes('repaint Image1,pov1,hp2,katleta3,Label1,mouse3,mouse4,down2,down3'),
          'the replay holds no picture of the mouse eating');
  t.has(ref, 'a drop', /drops=1 .*half=1/);

  await game.until(9000);
  t.has(await game.check('a miss mark'), 'a miss mark', /drops=2 .*shown=.*Label2/);

  await game.key('KeyP', P);
  await game.until(11000);
  t.has(await game.check('paused with P'), 'the pause', /paused=1 .*timer=off/);

  await game.click(...PAUSE);
  await game.until(11600);
  t.has(await game.check('resumed with PAUSE'), 'the resume', /paused=0 .*timer=on/);

  await t.clean(page, 'the game');
  await server.close();
});
