// The page around the picture: the largest whole factor that fits the
// viewport in device pixels, on whole device pixels (each picture pixel a
// whole square of them on screen), following resizes; the
// keys of play lose their browser default and the browser's shortcuts keep
// theirs; no context menu over the picture; the hand cursor over the six
// hot-spots only; the focus taken back by a press on the picture; and the box
// that shows an error of a handler, over the picture, gone at a click or
// Return while the game goes on.
'use strict';
const { run, at, clock, SPOTS } = require('./lib/harness');

run(async (t) => {
  const server = await t.serve(t.site);
  const page = await t.open(t.browser, server.url);
  await clock.idle(page);
  const layout = (p) => p.evaluate(() => {
    const r = document.getElementById('kelda').getBoundingClientRect(), dpr = window.devicePixelRatio;
    return { w: r.width * dpr, h: r.height * dpr, x: r.left * dpr, y: r.top * dpr };
  });
  const sizes = [
    { width: 600, height: 400, dpr: 1, factor: 1 },
    { width: 1000, height: 700, dpr: 1, factor: 2 },
    { width: 800, height: 500, dpr: 2, factor: 4 },
    { width: 800, height: 600, dpr: 1.5, factor: 3 },
    { width: 1200, height: 480, dpr: 1, factor: 2 },
    { width: 400, height: 240, dpr: 1, factor: 1 },  // just above 1:1 (below it: small_viewport.js)
  ];
  for (const s of sizes) {
    const what = `${s.width} x ${s.height} at ${s.dpr} device pixels per CSS pixel`;
    if (!Number.isInteger(s.dpr) && !t.browser.can.fractionalDensity) {
      t.note(`no case at ${what}: the engine draws at whole device pixels per CSS pixel only`);
      continue;
    }
    const viewport = { width: s.width, height: s.height, deviceScaleFactor: s.dpr };
    // Where the engine cannot change the density of an open page, a page opened at it.
    const other = s.dpr !== 1 && !t.browser.can.densityChange;
    let p = page;
    try {
      if (other) {
        p = await t.open(server.url, { viewport });
        await clock.idle(p);
      } else {
        await page.setViewport(viewport);
      }
    } catch (e) {
      if (!e.cannot) throw e;
      t.note(`no case at ${what}: ${e.message}`);
      if (other) await p.close();
      continue;
    }
    await p.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const l = await layout(p);
    t.check(Math.abs(l.w - 373 * s.factor) < 0.01 && Math.abs(l.h - 229 * s.factor) < 0.01,
            `${what}: the picture is ${l.w} x ${l.h} device pixels, not ${s.factor} times its size`);
    t.check(Math.abs(l.x - Math.round(l.x)) < 0.01 && Math.abs(l.y - Math.round(l.y)) < 0.01,
            `${what}: the picture lies at ${l.x}, ${l.y}, off the device pixels`);
    {
      t.check(Math.abs(l.x - Math.floor((s.width * s.dpr - l.w) / 2)) <= 1 &&
              Math.abs(l.y - Math.floor((s.height * s.dpr - l.h) / 2)) <= 1, `${what}: the picture is not centred`);
    }
    // On screen, where the picture fits, at whole densities: at 1.5 Chromium
    // rounds the picture's CSS place to its own layout units and draws it
    // resampled.
    if (Number.isInteger(s.dpr) && l.x + l.w <= s.width * s.dpr && l.y + l.h <= s.height * s.dpr) await t.shown(p, what);
    if (other) await p.close();
  }
  await page.setViewport({ width: 600, height: 400 });

  // Key defaults, seen by a listener after the page's own.
  await page.evaluate(() => {
    globalThis.prevented = {};
    window.addEventListener('keydown', (e) => { globalThis.prevented[e.code + (e.ctrlKey ? '+Ctrl' : '') + (e.altKey ? '+Alt' : '')] = e.defaultPrevented; });
  });
  const keys = [
    { press: ['ArrowLeft'], name: 'ArrowLeft', kept: true },
    { press: ['ArrowDown'], name: 'ArrowDown', kept: true },
    { press: ['Space'], name: 'Space', kept: true },
    { press: ['PageDown'], name: 'PageDown', kept: true },
    { press: ['KeyP'], name: 'KeyP', kept: true },
    { press: ['Slash'], name: 'Slash', kept: true },
    { press: ['F5'], name: 'F5', kept: false },
    { press: ['F11'], name: 'F11', kept: false },
    { press: ['Control', 'KeyR'], name: 'KeyR+Ctrl', kept: false },
    { press: ['Control', 'KeyW'], name: 'KeyW+Ctrl', kept: false },
    { press: ['Alt', 'ArrowLeft'], name: 'ArrowLeft+Alt', kept: false },
    { press: ['Tab'], name: 'Tab', kept: false },
  ];
  for (const k of keys) {
    for (const key of k.press) await page.keyboard.down(key);
    for (const key of k.press.slice().reverse()) await page.keyboard.up(key);
  }
  const prevented = await page.evaluate(() => globalThis.prevented);
  for (const k of keys) {
    t.check(prevented[k.name] === k.kept, `${k.name}: the browser's default is ${prevented[k.name] ? 'cancelled' : 'kept'}`);
  }
  t.check(await page.evaluate(() => scrollX === 0 && scrollY === 0), 'the keys scrolled the page');

  // The context menu and the cursor.
  const menu = await page.evaluate(() => {
    const c = document.getElementById('kelda');
    const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 10, clientY: 10 });
    c.dispatchEvent(e);
    return e.defaultPrevented;
  });
  t.check(menu, 'the context menu opens over the picture');
  const cursor = async ([x, y]) => {
    const p = await at(page, x, y);
    await page.mouse.move(p.x, p.y);
    await clock.idle(page);
    return page.evaluate(() => getComputedStyle(document.getElementById('kelda')).cursor);
  };
  for (const [name, place] of Object.entries(SPOTS)) {
    t.check(await cursor(place) === 'pointer', `no hand cursor over ${name}`);
    t.check(await cursor([place[0], place[1] + (name.endsWith('_BUTTON') ? 25 : 12)]) !== 'pointer',
            `the hand cursor stays beside ${name}`);
  }

  // Focus: lost to the page, taken back by a press on the picture.
  await page.evaluate(() => document.getElementById('kelda').blur());
  const p = await at(page, 200, 120);
  await page.mouse.click(p.x, p.y);
  t.check(await page.evaluate(() => document.activeElement === document.getElementById('kelda')),
          'a press on the picture does not take the focus');

  // An error in a handler: the box, dismissed by a click and by Return.
  const box = () => page.evaluate(() => !document.getElementById('kelda-box').hidden &&
                                        document.getElementById('kelda-box').innerText);
  await page.evaluate(() => KeldaPage.messages.push({ title: 'Kelda', text: 'something failed' }) && KeldaPage.showBox());
  t.check(/something failed/.test(await box()), 'the error box does not show the error');
  await page.mouse.click(p.x, p.y);
  t.check(!(await box()), 'a click does not dismiss the error box');
  await page.evaluate(() => { KeldaPage.messages.push({ title: 'Kelda', text: 'once more' }); KeldaPage.showBox(); });
  await page.keyboard.press('Enter');
  t.check(!(await box()), 'Return does not dismiss the error box');
  t.check(await page.evaluate(() => globalThis.keldaTestClock.waiting()), 'the loop does not go on after the box');
  await t.clean(page, 'the page');
  await server.close();
});
