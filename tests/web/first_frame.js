// The first frame: at factor 1 the canvas holds, byte for byte, the start-up
// picture that the desktop's composer makes (kelda-replay --frame of an empty
// script), on the browser's own clock as on the test's, and so does the
// screen; the page is titled
// Kelda, has the icon as its favicon, no scroll bars, and fetches nothing but
// itself, its start-up picture, its script, its module and the two cues, and for keeping (once it
// is up) its manifest and service worker with the files that the worker
// keeps (the sets for this screen among them).
'use strict';
const fs = require('fs');
const path = require('path');
const { run, clock } = require('./lib/harness');
const { builtWorker } = require('./lib/keeping');

run(async (t) => {
  const start = t.reference([]);
  const server = await t.serve(t.site);
  for (const realClock of [true, false]) {
    const what = realClock ? 'on the browser\'s clock' : 'on the test\'s clock';
    const page = await t.open(t.browser, server.url, { realClock });
    if (realClock) await page.waitForFunction(() => !document.getElementById('kelda').hidden, { timeout: 20000 });
    else await clock.idle(page);
    t.same(await t.canvasRgb(page), start.end, `the first frame ${what}`);
    t.same(await t.canvasShot(page), start.end, `the first frame ${what}, on screen`);
    const look = await page.evaluate(() => {
      const c = document.getElementById('kelda'), root = document.documentElement;
      const icon = document.querySelector('link[rel="icon"]');
      return { title: document.title, css: [c.style.width, c.style.height], icon: icon && icon.href,
               scrolls: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight,
               focus: document.activeElement === c,
               background: getComputedStyle(document.body).backgroundColor,
               rendering: getComputedStyle(c).imageRendering };
    });
    t.check(look.title === 'Kelda', `the title is "${look.title}"`);
    t.check(look.css.join(' ') === '373px 229px', `at factor 1 the picture is ${look.css.join(' x ')} CSS pixels`);
    t.check(!look.scrolls, 'the page has scroll bars');
    t.check(look.focus, 'the picture does not have the keyboard focus at load');
    t.check(look.rendering === 'pixelated', `the picture is scaled ${look.rendering}, not pixelated`);
    t.check(/^rgb\((\d+), (\d+), (\d+)\)$/.test(look.background) &&
            look.background.match(/\d+/g).every((v) => Number(v) < 64), `the background is ${look.background}`);
    const icon = await page.evaluate((href) => fetch(href).then((r) => r.arrayBuffer()).then((b) => Array.from(new Uint8Array(b))), look.icon);
    t.check(Buffer.from(icon).equals(fs.readFileSync(path.join(t.site, 'favicon.ico'))) &&
            Buffer.from(icon).equals(fs.readFileSync(path.join(__dirname, '../../assets/icon.ico'))),
            'the favicon is not the game\'s icon');
    await t.clean(page, what);
    // The order in which the page asked (the server may take two requests
    // that came at once in either order).
    const asked = (await page.requested()).map((u) => new URL(u).pathname.slice(1));
    t.check(asked.indexOf('2.wav') >= 0 && asked.indexOf('2.wav') < asked.indexOf('1.wav'),
            `${what}: the cues are not asked for 2.wav first: ${asked.join(', ')}`);
    await page.close();
  }
  const fetched = new Set(server.requests);
  const { files, onDemand, later } = builtWorker(t.site);
  const expected = ['index.html', 'start-up.png', 'kelda.js', 'kelda.wasm', '2.wav', '1.wav', 'favicon.ico',
                    'manifest.webmanifest', 'service-worker.js', ...files, ...onDemand, ...later];
  t.check([...fetched].every((r) => expected.includes(r)), `the page fetched ${[...fetched].join(', ')}`);
  await server.close();
});
