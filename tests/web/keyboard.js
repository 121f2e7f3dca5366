// A game with the keyboard alone, every picture against the replay of the
// same script: Tab from the picture reaches GAME, PAUSE, SOUND and EXIT in
// that order, each a named button; Enter on GAME is a click there (its
// pressed look held while the key is), the arrows move the cook, P pauses,
// the space bar on PAUSE resumes, F2 is GAME again; Enter on EXIT closes, and
// Start again, focused, brings the game back. The live region tells the new
// game, a catch's score, the end with the score and the sound switched by a
// click on SOUND's button (as assistive technology presses it, with no key);
// in Chromium the controls
// and the live region are read from its accessibility tree. No focus ring
// shows until the keyboard moves the focus; a button's ring keeps within
// its drawn box.
'use strict';
const { run, clock, Game, SPOTS } = require('./lib/harness');

const { RIGHT, LEFT, P } = require('./lib/keys');

const NAMES = ['New game', 'Pause', 'Sound', 'Exit'];

run(async (t) => {
  const server = await t.serve(t.site);
  const page = await t.open(t.browser, server.url);
  await clock.idle(page);
  const game = new Game(t, page);
  const news = () => page.evaluate(() => document.getElementById('kelda-news').textContent);
  // Whether the focused element shows a ring; null where the browser's
  // window itself lacks the focus (WebKitGTK's under this Xvfb), so that
  // nothing matches :focus.
  const ring = () => page.evaluate(() => {
    const e = document.activeElement;
    if (!document.hasFocus()) return null;
    return getComputedStyle(e).outlineStyle !== 'none' || getComputedStyle(e).boxShadow !== 'none';
  });
  t.check(!await ring(), 'the picture shows a focus ring before any key moved the focus');

  // Enter or the space bar on the focused button: a click at its hot spot,
  // the pressed look held between the key's press and release.
  const pressOn = async (key, [x, y], what) => {
    const now = await game.now();
    await page.keyboard.down(key);
    game.script.push(`${now} press ${x} ${y} left`);
    await game.check(`${what} held down`);
    await page.keyboard.up(key);
    game.script.push(`${now} release ${x} ${y} left`);
  };

  const focus = [];
  for (let i = 0; i < NAMES.length; ++i) {
    await page.keyboard.press('Tab');
    focus.push(await page.focused());
  }
  NAMES.forEach((name, i) => {
    const f = focus[i];
    t.check(f && f.role === 'button' && f.name === name,
            `Tab ${i + 1} reaches ${f ? `${f.role} "${f.name}"` : 'nothing'}, not the button "${name}"`);
  });
  const shown = await ring();
  if (shown === null) t.note('the window has no focus of its own here: the focus ring is not seen');
  else t.check(shown, 'the focus moved by Tab shows no ring');
  // The ring of a focused case's button (EXIT, now) stays within the
  // button's drawn box, around its oval, clear of the label just below.
  if (shown) {
    const beyond = await page.evaluate(() => {
      const s = getComputedStyle(document.activeElement);
      return parseFloat(s.outlineOffset) + parseFloat(s.outlineWidth);
    });
    t.check(beyond <= 0, `EXIT's focus ring reaches ${beyond} CSS px beyond its drawn box, over its label`);
  }
  // Back the other way, EXIT to GAME.
  await page.keyboard.down('Shift');
  for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  const back = await page.focused();
  if (t.engine === 'webkit' && (!back || back.name !== 'New game')) {
    t.note(`its driver's Shift+Tab moves the focus to ${back && back.name}; GAME focused by script`);
    await page.evaluate(() => document.querySelector('[data-kelda-control="game"]').focus());
  } else {
    t.check(back && back.name === 'New game', `three Shift+Tabs from EXIT reach ${back && back.name}, not GAME`);
  }

  await pressOn('Enter', SPOTS.GAME, 'Enter on GAME');
  t.has(await game.check('Enter on GAME'), 'Enter on GAME starts a game', /playing=1/);
  t.check(/New game/.test(await news()), `the live region does not tell the new game: "${await news()}"`);
  await game.until(700);
  await game.key('ArrowRight', RIGHT);
  await game.until(900);
  await game.key('ArrowLeft', LEFT);
  t.has(await game.check('the arrows with GAME focused'), 'the arrows move the cook', /cook=1 /);

  await game.until(3700);
  t.has(await game.check('a catch'), 'a catch', /score=1 /);
  t.check(/Score 1\./.test(await news()), `after a catch the live region says "${await news()}"`);
  let tree = null;
  if (t.engine === 'chromium') {
    tree = await page.raw.accessibility.snapshot({ interestingOnly: false });
    const all = [];
    (function walk(n) { if (!n) return; all.push(n); (n.children || []).forEach(walk); })(tree);
    for (const name of NAMES) {
      t.check(all.some((n) => n.role === 'button' && n.name === name), `the accessibility tree has no button "${name}"`);
    }
    const status = all.find((n) => n.role === 'status');
    const said = [];
    (function walk(n) { if (!n) return; if (n.role === 'StaticText' || n.role === 'text') said.push(n.name); (n.children || []).forEach(walk); })(status);
    t.check(status && /Score 1\./.test(said.join(' ')),
            `the accessibility tree's live region says "${said.join(' ')}" after the catch`);
    const canvas = all.find((n) => n.role === 'application');
    t.check(canvas && !/click/i.test(canvas.name), `the picture's name tells to click: "${canvas && canvas.name}"`);
  }

  await game.key('KeyP', P);
  t.has(await game.check('P'), 'P pauses', /paused=1/);
  await page.keyboard.press('Tab');  // GAME to PAUSE
  await pressOn('Space', SPOTS.PAUSE, 'the space bar on PAUSE');
  t.has(await game.check('the space bar on PAUSE'), 'the space bar on PAUSE resumes', /paused=0/);

  const now = await game.now();
  await page.keyboard.press('F2');
  game.script.push(`${now} press ${SPOTS.GAME[0]} ${SPOTS.GAME[1]} left`, `${now} release ${SPOTS.GAME[0]} ${SPOTS.GAME[1]} left`);
  t.has(await game.check('F2'), 'F2 starts a new game', /score=0 .*playing=1/);

  // Left alone, the cook drops the foods until the game is over.
  for (let at = await clock.time(page); at < 200000 && !/Game over/.test(await news()); at += 5000) await game.until(at);
  const end = await news();
  const ref = await game.check('the game over');
  const score = (/score=(\d+)/.exec(ref.state) || [])[1];
  t.check(new RegExp(`Game over\\. Score ${score}\\.`).test(end), `at the game over the live region says "${end}", the score is ${score}`);
  if (t.engine === 'chromium') {
    tree = await page.raw.accessibility.snapshot({ interestingOnly: false });
    const text = JSON.stringify(tree);
    t.check(text.includes(`Game over. Score ${score}.`), 'the accessibility tree does not tell the game over with its score');
  }

  // Assistive technology presses a button by its own click, with no key.
  await game.until(await clock.time(page) + 1000);
  await page.evaluate(() => document.querySelector('[data-kelda-control="sound"]').click());
  await clock.idle(page);
  t.check(/Sound off\./.test(await news()), `a click on SOUND's button does not switch the sound: "${await news()}"`);

  await page.keyboard.press('Tab');  // PAUSE to SOUND
  await page.keyboard.press('Tab');  // to EXIT
  const exit = await page.focused();
  t.check(exit && exit.name === 'Exit', `two Tabs from PAUSE reach ${exit && exit.name}, not EXIT`);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.getElementById('kelda-notice').hidden, { timeout: 10000 })
    .catch(() => t.check(false, 'Enter on EXIT does not close the game'));
  const again = await page.focused();
  t.check(again && again.role === 'button' && /Start again/.test(again.name), `after EXIT the focus is on ${again && again.name}`);
  await page.navigation(() => page.keyboard.press('Enter'));
  await page.waitForFunction(() => !document.getElementById('kelda').hidden, { timeout: 20000 })
    .catch(() => t.check(false, 'Enter on Start again does not bring the game back'));
  await t.clean(page, 'the keyboard');
  await server.close();
});
