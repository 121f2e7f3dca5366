// A new build replaces the kept one whole, when the player takes it: its
// worker's version comes from the build's content (the same build gives the
// same version, a changed page a new one); a new build with a file missing
// keeps the old cache untouched; a complete one, which the page does not
// look for when shown again within the hour but does an hour later, is kept
// beside the old one while the open page goes on as it was, and is offered
// by the notice outside the picture once the game under way has ended (and
// hidden again during the next game); its Reload button gives the new page,
// whose cache takes the old one's place with every file of its own, the
// picture set that this screen used among them.
'use strict';
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { run, at, clock, SPOTS } = require('./lib/harness');
const { builtWorker, untilKept, cachedDigests } = require('./lib/keeping');

const WEB = path.join(__dirname, '../../src/web');

// The built folder again, with the page changed by `edit`, and its worker
// written by the build's own script.
function rebuild(site, into, edit) {
  fs.rmSync(into, { recursive: true, force: true });
  fs.cpSync(site, into, { recursive: true });
  const page = path.join(into, 'index.html');
  fs.writeFileSync(page, edit(fs.readFileSync(page, 'utf8')));
  const { release, files, onDemand, later } = builtWorker(site);
  execFileSync('python3', [path.join(WEB, 'service_worker.py'), path.join(WEB, 'service-worker.js'), into,
                           path.join(into, 'service-worker.js'), '--release', release,
                           '--files', ...files, '--on-demand', ...onDemand, '--later', ...later]);
  return builtWorker(into);
}

// Waits in the page until the registration's update has ended: the state
// its new worker came to ('installed' when it waits to be taken,
// 'redundant' when its install failed).
function updated(page) {
  return page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    await r.update();
    const w = r.installing || r.waiting;
    if (!w) return 'no new worker';
    return new Promise((resolve) => {
      const seen = () => { if (['installed', 'redundant', 'activated'].includes(w.state)) resolve(w.state); };
      w.addEventListener('statechange', seen);
      seen();
    });
  });
}

run(async (t) => {
  const old = builtWorker(t.site);
  const root = fs.mkdtempSync(path.join(require('os').tmpdir(), 'kelda-update-'));
  const live = path.join(root, 'live');
  fs.cpSync(t.site, live, { recursive: true });

  t.check(rebuild(t.site, path.join(root, 'same'), (p) => p).version === old.version,
          'the same build gives a new version');
  const next = rebuild(t.site, path.join(root, 'next'), (p) => p.replace('</body>', '<!-- the next build -->\n</body>'));
  t.check(next.version !== old.version, 'a changed page keeps the old version');

  const server = await t.serve(live);
  // The game on the test's clock, so that a game can be played to its end
  // at once; the page's own timers (the worker's, the notice's) run as usual.
  const page = await t.open(t.browser, server.url, { viewport: { width: 1000, height: 700 } });
  const set = old.onDemand.filter((n) => n.includes('@2x'));
  await untilKept(page, old.version, [...old.files, ...set]);
  const before = await cachedDigests(page);

  // The next build with an icon missing: its install fails, the old cache stays.
  fs.cpSync(path.join(root, 'next'), live, { recursive: true });
  fs.rmSync(path.join(live, 'icon-192.png'));
  t.check(await updated(page) === 'redundant', 'a build with a file missing was installed');
  // (The page may meanwhile have asked its own worker to keep more of its sets.)
  const kept = await cachedDigests(page);
  t.check(Object.keys(before).every((k) => kept[k] === before[k]) &&
          Object.keys(kept).every((k) => k.startsWith(`kelda-${old.version}/`)),
          'a build with a file missing changed the kept files');

  // The whole next build: the page, shown again an hour later, looks for
  // it by itself; kept, and offered once the game under way has ended (never
  // during one); the page goes on as it was.
  const spot = await at(page, ...SPOTS.GAME);
  await clock.idle(page);
  await page.mouse.click(spot.x, spot.y);
  await page.waitForFunction(() => KeldaPage.playing, { timeout: 10000 })
    .catch(() => t.check(false, 'GAME did not start a game'));
  fs.cpSync(path.join(root, 'next'), live, { recursive: true });
  // Shown again within the hour: the page does not look.
  await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  await new Promise((resolve) => setTimeout(resolve, 1500));
  t.check(await page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !r.installing && !r.waiting;
  }), 'the page shown again within the hour looked for a new build');
  await page.evaluate(() => {
    const now = Date.now;
    Date.now = () => now() + 3601 * 1000;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return r && r.waiting && r.waiting.state === 'installed';
  }, { timeout: 20000 }).catch(() => t.check(false, 'the page shown again did not find the next build'));
  await new Promise((resolve) => setTimeout(resolve, 300));
  t.check(await page.evaluate(() => document.getElementById('kelda-update').hidden),
          'the next build is offered during a game');
  // The cook left at the first column: the sixth drop ends the game.
  await clock.advance(page, await clock.time(page) + 120000);
  t.check(await page.evaluate(() => !KeldaPage.playing && /Game over/.test(document.getElementById('kelda-news').textContent)),
          'the game did not end in two minutes without a move');
  await page.waitForFunction(() => !document.getElementById('kelda-update').hidden, { timeout: 20000 })
    .catch(() => t.check(false, 'the page does not offer the next build after the game'));
  const notice = () => page.evaluate(() => {
    const box = document.getElementById('kelda-update'), r = box.getBoundingClientRect();
    const p = document.getElementById('kelda').getBoundingClientRect();
    return { text: box.textContent.replace(/\s+/g, ' ').trim(),
             outside: r.top >= p.bottom || r.bottom <= p.top || r.left >= p.right || r.right <= p.left,
             within: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight &&
                     box.scrollWidth <= box.clientWidth,
             at: `${[r.left, r.top, r.right, r.bottom].map(Math.round).join(', ')}, ${box.scrollWidth} wide within ${box.clientWidth}`,
             button: document.getElementById('kelda-update-reload').tagName };
  });
  const first = await notice();
  t.check(first.text === 'A new version is ready \u2014 Reload', `the notice says "${first.text}"`);
  t.check(first.button === 'BUTTON', 'the notice has no Reload button');
  // Beside the picture, whole, at every size: room below (1000 x 700 at
  // factor 2), only a strip at the side (1280 x 720 at factor 3), a low
  // window (900 x 330 at factor 1).
  for (const [width, height] of [[1280, 720], [900, 330], [1000, 700]]) {
    try {
      await page.setViewport({ width, height });
    } catch (e) {
      if (!e.cannot) throw e;
      t.note(`no notice at ${width} x ${height}: ${e.message}`);
      continue;
    }
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    const seen = await notice();
    t.check(seen.outside, `at ${width} x ${height} the notice covers the picture`);
    t.check(seen.within, `at ${width} x ${height} the notice is not whole in the window (${seen.at})`);
  }
  // The next game hides it; its end offers it again.
  await clock.idle(page);
  const game = await at(page, ...SPOTS.GAME);
  await page.mouse.click(game.x, game.y);
  await page.waitForFunction(() => KeldaPage.playing, { timeout: 10000 })
    .catch(() => t.check(false, 'GAME did not start the next game'));
  t.check(await page.evaluate(() => document.getElementById('kelda-update').hidden),
          'the notice stays during the next game');
  await clock.advance(page, await clock.time(page) + 120000);
  await page.waitForFunction(() => !document.getElementById('kelda-update').hidden, { timeout: 20000 })
    .catch(() => t.check(false, 'the page does not offer the next build again after the next game'));
  t.check(await page.evaluate(() => !document.documentElement.outerHTML.includes('<!-- the next build -->')) &&
          Object.keys(await cachedDigests(page)).some((k) => k.startsWith(`kelda-${old.version}/`)),
          'the open page did not stay with its own build');
  await page.navigation(() => page.click('#kelda-update-reload'));
  await untilKept(page, next.version, [...next.files, ...set])
    .catch(() => t.check(false, 'the next build never replaced the cache'));
  const after = await cachedDigests(page);
  for (const name of [...next.files, ...set]) {
    const want = crypto.createHash('sha256').update(t.served(name, fs.readFileSync(path.join(live, name)))).digest('hex');
    t.check(after[`kelda-${next.version}/${name}`] === want, `the kept ${name} is not the next build's`);
  }
  t.check(Object.keys(after).every((k) => k.startsWith(`kelda-${next.version}/`)), 'files of the old build are still kept');

  t.check(await page.evaluate(() => document.documentElement.outerHTML.includes('<!-- the next build -->')),
          'Reload does not show the next build\'s page');
  await t.clean(page, 'the updated page');
  await server.close();
  fs.rmSync(root, { recursive: true, force: true });
});
