// A viewport smaller than the 1:1 picture (a small embed, a split screen)
// gets the whole picture scaled down smoothly to fit, and a click lands on
// the 1:1 pixel under it: at 320 x 200 a click on GAME starts a game, picture
// for picture as the composer's. (WebKit's MiniBrowser window cannot be
// made this small.)
'use strict';
const { run, clock, Game, SPOTS } = require('./lib/harness');

const { GAME, EXIT } = SPOTS, RIGHT = 39;

run(async (t) => {
  const server = await t.serve(t.site);
  for (const [width, height] of [[320, 200], [200, 300]]) {
    const what = `${width} x ${height}`;
    const page = await t.open(server.url, { viewport: { width, height } });
    await clock.idle(page);
    const box = await page.evaluate(() => {
      const c = document.getElementById('kelda'), r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, smooth: getComputedStyle(c).imageRendering };
    });
    t.check(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height,
            `${what}: the picture (${box.left}, ${box.top}) to (${box.right}, ${box.bottom}) is not inside the page`);
    t.check(Math.max(box.right - box.left - width, box.bottom - box.top - height) > -1,
            `${what}: the picture does not fill the page's width or height`);
    t.check(box.smooth === 'auto', `${what}: the picture is shrunk with "${box.smooth}", not smoothly`);
    const game = new Game(t, page);
    await game.click(...GAME);
    await game.until(800);
    await game.key('ArrowRight', RIGHT);
    await game.until(1600);
    const ref = await game.check(`a game started by a click on GAME at ${what}`);
    t.has(ref, `${what}: the game`, /playing=1/);
    await game.click(...EXIT);
    await page.waitForFunction(() => !document.getElementById('kelda-notice').hidden, { timeout: 10000 })
      .catch(() => t.check(false, `${what}: a click on EXIT did not close the game`));
    await t.clean(page, what);
    await page.close();
  }
  await server.close();
});
