// EXIT, and only EXIT, ends the loop: in the middle of a game the page then
// says that Kelda has been closed and no longer waits for anything, and its
// button, which Tab reaches and which is named "Start again", starts the game
// again from its start-up picture: at a click, at Return and at Space.
'use strict';
const { run, clock, Game, SPOTS } = require('./lib/harness');

const { GAME, EXIT, SOUND } = SPOTS;

run(async (t) => {
  const start = t.reference([]);
  const server = await t.serve(t.site);
  const page = await t.open(t.browser, server.url);
  const presses = [
    { what: 'a click', press: () => page.click('#kelda-again') },
    { what: 'Return', press: () => page.keyboard.press('Enter') },
    { what: 'Space', press: () => page.keyboard.press('Space') },
  ];
  for (const { what, press } of presses) {
    await clock.idle(page);
    const game = new Game(t, page);
    await game.click(...GAME);
    await game.until(1500);
    await game.key('Escape', 27);  // keys and the other buttons do not close it
    await game.click(...SOUND);
    await game.until(1700);
    t.check(await page.evaluate(() => globalThis.keldaTestClock.waiting()), 'the loop ended before EXIT');
    await game.click(...EXIT);
    const ref = t.reference([...game.script, `${await clock.time(page)} idle`]);
    t.check(/^exit 0$/m.test(ref.trace), 'the replay did not end at EXIT');
    await new Promise((resolve) => setTimeout(resolve, 300));
    const seen = await page.evaluate(() => ({
      notice: document.getElementById('kelda-notice').hidden ? '' : document.getElementById('kelda-notice').innerText,
      canvas: !document.getElementById('kelda').hidden,
      again: !document.getElementById('kelda-again').hidden,
      waiting: globalThis.keldaTestClock.waiting(),
    }));
    t.check(/Kelda has been closed/.test(seen.notice), `the page does not say that Kelda has been closed: "${seen.notice}"`);
    t.check(!seen.canvas, 'the game picture is still shown after EXIT');
    t.check(!seen.waiting, 'the loop still waits after EXIT');
    t.check(seen.again, 'there is no button to start again');
    const ticks = await page.evaluate(() => globalThis.keldaTestClock.waits);
    await page.keyboard.press('ArrowRight');
    t.check(await page.evaluate(() => globalThis.keldaTestClock.waits) === ticks, 'a key after EXIT reached a loop');

    // After a click on the page around the notice, Tab comes to the button.
    await page.mouse.click(2, 2);
    await page.keyboard.press('Tab');
    const node = await page.focused();
    t.check(node && node.role === 'button' && node.name === 'Start again',
            `Tab reaches ${node ? `${node.role} "${node.name}"` : 'nothing'}, not the button "Start again"`);
    await t.clean(page, `before starting again with ${what}`);

    const again = await page.navigation(press).then(() => true, () => false);
    t.check(again, `${what} on the button does not start the game again`);
    if (!again) break;
    await clock.idle(page);
    t.same(await t.canvasRgb(page), start.end, `the start-up picture after starting again with ${what}`);
    await t.clean(page, `after starting again with ${what}`);
  }
  await server.close();
});
