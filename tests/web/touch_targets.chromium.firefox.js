// Touch targets on three phones, 412 x 915 at 2.625 (portrait), 844 x 390 at 3
// (landscape) and the smallest, 360 x 640 at 3 (portrait): each control's
// target measured over the picture at every half CSS pixel is at least 44 x 44
// CSS pixels, or ends where a neighbour's begins, and never covers another
// control's drawn button; the page's buttons for the keyboard lie over the
// drawn ones, the phone turned and turned back too. A tap on the GAME oval
// away from its small hot spot starts a game (against the replay of a click on
// the hot spot), and shows no focus ring, though a Tab had moved the focus
// before. EXIT takes a second tap: one tap holds its pressed look and, two
// seconds on, lets go without closing; two taps close. WebKitGTK's driver has
// no touch, so this runs in Chromium and Firefox.
'use strict';
const { run, clock, Game, SPOTS } = require('./lib/harness');

const PHONES = [{ width: 412, height: 915, deviceScaleFactor: 2.625 }, { width: 844, height: 390, deviceScaleFactor: 3 },
                { width: 360, height: 640, deviceScaleFactor: 3 }];

run(async (t) => {
  const server = await t.serve(t.site);
  for (const phone of PHONES) {
    const what = `${phone.width} x ${phone.height} at ${phone.deviceScaleFactor}`;
    const page = await t.open(t.browser, server.url, { viewport: { ...phone, hasTouch: true } });
    await clock.idle(page);
    const measured = await page.evaluate(() => {
      const P = KeldaPage, r = P.canvas.getBoundingClientRect(), k = r.width / P.width;
      const box = {};
      for (let y = r.top; y < r.bottom; y += 0.5) {
        for (let x = r.left; x < r.right; x += 0.5) {
          const at = { x: (x - r.left) / k, y: (y - r.top) / k }, c = P.touched(at);
          const inLook = P.controls.find((o) => at.x >= o.look.x && at.y >= o.look.y &&
                                                at.x < o.look.x + o.look.w && at.y < o.look.y + o.look.h);
          if (inLook && c !== inLook) return { wrong: `(${x}, ${y}) on ${inLook.id || inLook.vk} is ${c ? c.id || c.vk : 'nothing'}` };
          if (!c) continue;
          const b = box[c.id || c.vk] || (box[c.id || c.vk] = { x0: x, y0: y, x1: x, y1: y });
          b.x0 = Math.min(b.x0, x); b.y0 = Math.min(b.y0, y); b.x1 = Math.max(b.x1, x + 0.5); b.y1 = Math.max(b.y1, y + 0.5);
        }
      }
      return { box };
    });
    t.check(!measured.wrong, `${what}: a drawn button is another's target: ${measured.wrong}`);
    const boxes = measured.box || {};
    const names = Object.keys(boxes);
    t.check(names.length === 6, `${what}: ${names.length} controls take a touch, not 6`);
    const meets = (a, b) => a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    const figures = [];
    for (const name of names) {
      const b = boxes[name], w = b.x1 - b.x0, h = b.y1 - b.y0;
      figures.push(`${name} ${w.toFixed(1)} x ${h.toFixed(1)}`);
      const hemmed = names.some((o) => o !== name && meets(b, boxes[o]));
      t.check((w >= 44 && h >= 44) || hemmed, `${what}: ${name}'s target is ${w} x ${h} CSS px with no neighbour in the way`);
      t.check(w >= 44 || h >= 44, `${what}: ${name}'s target is ${w} x ${h} CSS px, under 44 both ways`);
    }
    t.note(`${what}: targets in CSS px: ${figures.join(', ')}`);

    // The page's buttons for the keyboard lie over the buttons drawn, and
    // follow them when the phone is turned and turned back (each time once
    // the set for that size is here).
    const turns = [phone, { ...phone, width: phone.height, height: phone.width }, phone];
    for (const [i, at] of turns.entries()) {
      if (i) {
        await page.setViewport({ ...at, hasTouch: true });
        // Laid out for the new viewport (its resize handled: the picture's
        // size alone may be the same either way up), with its set.
        await page.waitForFunction(([w, h]) => {
          const P = KeldaPage, dpr = devicePixelRatio, at = P.placed, vw = Math.round(w * dpr), vh = Math.round(h * dpr);
          const fresh = KeldaStart.choose(vw, vh, KeldaStart.mask);
          return innerWidth === w && innerHeight === h && at.dpr === dpr && at.w === fresh.w && at.h === fresh.h &&
                 at.left === Math.max(0, Math.floor((vw - at.w) / 2)) && at.top === Math.max(0, Math.floor((vh - at.h) / 2)) &&
                 P.has(at.want);
        }, { timeout: 10000 }, [at.width, at.height])
          .catch(() => t.check(false, `${what}: turned to ${at.width} x ${at.height}, the set never came`));
      }
      const off = await page.evaluate(() => {
        const P = KeldaPage, r = P.canvas.getBoundingClientRect(), k = r.width / P.width;
        return P.controls.filter((c) => c.button).map((c) => {
          const b = c.button.getBoundingClientRect();
          const d = Math.max(Math.abs(b.left - (r.left + c.look.x * k)), Math.abs(b.top - (r.top + c.look.y * k)),
                             Math.abs(b.width - c.look.w * k), Math.abs(b.height - c.look.h * k));
          return { id: c.id, d };
        }).filter((o) => o.d > 0.5);
      });
      t.check(!off.length, `${what}, at ${at.width} x ${at.height}: buttons of the page away from the drawn ones: ${JSON.stringify(off)}`);
    }

    // A tap on the GAME oval, outside its hot spot, is a click on GAME.
    const game = new Game(t, page);
    await page.keyboard.press('Tab');
    game.script.push(`${await clock.time(page)} key 9`, `${await clock.time(page)} keyup 9`);
    const near = await page.evaluate(() => {
      const c = KeldaPage.controls.find((o) => o.id === 'game'), r = KeldaPage.canvas.getBoundingClientRect();
      const k = r.width / KeldaPage.width;
      return { x: r.left + (c.look.x + 2) * k, y: r.top + (c.look.y + 2) * k };
    });
    let now = await game.now();
    await page.touchscreen.tap(near.x, near.y);
    game.script.push(`${now} press ${SPOTS.GAME[0]} ${SPOTS.GAME[1]} left`, `${now} release ${SPOTS.GAME[0]} ${SPOTS.GAME[1]} left`);
    t.has(await game.check(`${what}: a tap on the GAME oval`), `${what}: a tap on the oval starts a game`, /playing=1/);
    // A finger's player sees no focus ring, even after a key had moved the focus.
    const ring = await page.evaluate(() => {
      const e = document.activeElement, s = getComputedStyle(e);
      return { on: e.id || e.tagName, ring: s.outlineStyle !== 'none' || s.boxShadow !== 'none' };
    });
    t.check(!ring.ring, `${what}: after a tap ${ring.on} shows a focus ring`);

    // EXIT once: held, then let go; twice: closed.
    const exitAt = await page.evaluate(([x, y]) => {
      const r = KeldaPage.canvas.getBoundingClientRect(), k = r.width / KeldaPage.width;
      return { x: r.left + (x + 0.5) * k, y: r.top + (y + 0.5) * k };
    }, SPOTS.EXIT);
    now = await game.now();
    await page.touchscreen.tap(exitAt.x, exitAt.y);
    game.script.push(`${now} press ${SPOTS.EXIT[0]} ${SPOTS.EXIT[1]} left`);
    t.has(await game.check(`${what}: one tap on EXIT`), `${what}: one tap on EXIT holds it`, /shown=.*Image4/);
    await page.waitForFunction(() => !KeldaPage.exitArmed, { timeout: 10000 });
    const left = await page.evaluate(() => ({ over: KeldaPage.over, said: document.getElementById('kelda-news').textContent }));
    t.check(!left.over, `${what}: one tap on EXIT closed the game`);
    t.check(/EXIT again/.test(left.said), `${what}: the live region does not ask for a second tap: "${left.said}"`);
    await clock.idle(page);
    const shown = await page.evaluate(() => document.getElementById('kelda').hidden);
    t.check(!shown, `${what}: the picture went after one tap on EXIT`);
    await game.until(await clock.time(page) + 1000);  // the next tap is no double click
    await page.touchscreen.tap(exitAt.x, exitAt.y);
    await page.touchscreen.tap(exitAt.x, exitAt.y);
    await page.waitForFunction(() => !document.getElementById('kelda-notice').hidden, { timeout: 10000 })
      .catch(() => t.check(false, `${what}: two taps on EXIT do not close the game`));
    await t.clean(page, what);
    await page.close();
  }
  await server.close();
});
