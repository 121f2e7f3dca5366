// A new build replaces the kept one whole, on the next visit: its worker's
// version comes from the build's content (the same build gives the same
// version, a changed page a new one); a new build with a file missing keeps
// the old cache untouched; a complete one takes the old cache's place with
// every file of its own, the picture set that this screen used among them,
// and the visit after that shows the new page.
'use strict';
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const { run } = require('./lib/harness');
const { builtWorker, untilKept, cachedDigests } = require('./lib/keeping');

const WEB = path.join(__dirname, '../../src/web');

// The built folder again, with the page changed by `edit`, and its worker
// written by the build's own script.
function rebuild(site, into, edit) {
  fs.rmSync(into, { recursive: true, force: true });
  fs.cpSync(site, into, { recursive: true });
  const page = path.join(into, 'index.html');
  fs.writeFileSync(page, edit(fs.readFileSync(page, 'utf8')));
  const { release, files, onDemand } = builtWorker(site);
  execFileSync('python3', [path.join(WEB, 'service_worker.py'), path.join(WEB, 'service-worker.js'), into,
                           path.join(into, 'service-worker.js'), '--release', release,
                           '--files', ...files, '--on-demand', ...onDemand]);
  return builtWorker(into);
}

// Waits in the page until the registration's update has ended: the state
// its new worker came to ('redundant' when its install failed).
function updated(page) {
  return page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    await r.update();
    const w = r.installing || r.waiting;
    if (!w) return 'no new worker';
    return new Promise((resolve) => {
      const seen = () => { if (w.state === 'redundant' || w.state === 'activated') resolve(w.state); };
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
  const page = await t.open(t.browser, server.url, { realClock: true, viewport: { width: 1000, height: 700 } });
  const set = old.onDemand.filter((n) => n.includes('@2x'));
  await untilKept(page, old.version, [...old.files, ...set]);
  const before = await cachedDigests(page);

  // The next build with an icon missing: its install fails, the old cache stays.
  fs.cpSync(path.join(root, 'next'), live, { recursive: true });
  fs.rmSync(path.join(live, 'icon-512.png'));
  t.check(await updated(page) === 'redundant', 'a build with a file missing was installed');
  t.check(JSON.stringify(await cachedDigests(page)) === JSON.stringify(before),
          'a build with a file missing changed the kept files');

  // The whole next build: the next visit replaces the cache with it.
  fs.cpSync(path.join(root, 'next'), live, { recursive: true });
  await page.reload();
  await untilKept(page, next.version, [...next.files, ...set])
    .catch(() => t.check(false, 'the next build never replaced the cache'));
  const after = await cachedDigests(page);
  for (const name of [...next.files, ...set]) {
    const want = crypto.createHash('sha256').update(t.served(name, fs.readFileSync(path.join(live, name)))).digest('hex');
    t.check(after[`kelda-${next.version}/${name}`] === want, `the kept ${name} is not the next build's`);
  }
  t.check(Object.keys(after).every((k) => k.startsWith(`kelda-${next.version}/`)), 'files of the old build are still kept');

  await page.reload();
  t.check(await page.evaluate(() => document.documentElement.outerHTML.includes('<!-- the next build -->')),
          'the visit after the update does not show the next build\'s page');
  await t.clean(page, 'the updated page');
  await server.close();
  fs.rmSync(root, { recursive: true, force: true });
});
