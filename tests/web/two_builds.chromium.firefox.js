// Never two builds in one page. A page of build A, its 3x set not yet kept,
// meets a host that serves build B, whose 3x set differs: turned to a size
// that wants the 3x set, it asks for A's own files (named by their content),
// one of which is gone, keeps its picture sharp with the set it has, keeps
// no file of B's, and offers B; a plain reload then gives B whole
// (B's page, B's 3x set, nothing of A asked for), and so does the reload
// after that. Served A again, a page of B stays B until it is reloaded.
'use strict';
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { run } = require('./lib/harness');
const { builtWorker, untilKept, cachedDigests } = require('./lib/keeping');

const WEB = path.join(__dirname, '../../src/web');
const W = 373;
// The screen as large as the first size, so that the page keeps its 2x set alone.
const SMALL_SCREEN = `(() => {
  for (const [k, v] of [['width', 1000], ['height', 700], ['availWidth', 1000], ['availHeight', 700]])
    Object.defineProperty(screen, k, { get: () => v });
})()`;

// Build B: build A with its 3x glyph metrics given a comment line, so that
// the file, its name and the worker's version all change; the page lists
// the new name, and its worker is written by the build's own script.
function buildB(site, into) {
  fs.cpSync(site, into, { recursive: true });
  const page = path.join(into, 'index.html');
  let html = fs.readFileSync(page, 'utf8');
  const old = /'(glyphs@3x\.[0-9a-f]{12}\.txt)'/.exec(html)[1];
  const text = Buffer.concat([fs.readFileSync(path.join(site, old)), Buffer.from('# build B\n')]);
  const name = `glyphs@3x.${crypto.createHash('sha256').update(text).digest('hex').slice(0, 12)}.txt`;
  fs.rmSync(path.join(into, old));
  fs.writeFileSync(path.join(into, name), text);
  html = html.replace(`'${old}'`, `'${name}'`).replace('</body>', '<!-- build B -->\n</body>');
  fs.writeFileSync(page, html);
  const { release, files, onDemand, later } = builtWorker(site);
  execFileSync('python3', [path.join(WEB, 'service_worker.py'), path.join(WEB, 'service-worker.js'), into,
                           path.join(into, 'service-worker.js'), '--release', release, '--files', ...files,
                           '--on-demand', ...onDemand.map((n) => (n === old ? name : n)), '--later', ...later]);
  return { old, name, worker: builtWorker(into) };
}

// Until the page has drawn what it has (its own clock runs: a worker's page).
const settled = (page) => page.evaluate(() => new Promise((r) => setTimeout(() => requestAnimationFrame(() => r()), 300)));

// The live folder now serves `from` alone.
function deploy(from, live) {
  fs.rmSync(live, { recursive: true, force: true });
  fs.cpSync(from, live, { recursive: true });
}

run(async (t) => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'kelda-two-builds-'));
  const a = path.join(root, 'a'), b = path.join(root, 'b'), live = path.join(root, 'live');
  fs.cpSync(t.site, a, { recursive: true });
  const workerA = builtWorker(a);
  const { old, name, worker: workerB } = buildB(a, b);
  deploy(a, live);
  const server = await t.serve(live);
  const page = await t.open(t.browser, server.url, { realClock: true, viewport: { width: 1000, height: 700 },
                                                    before: SMALL_SCREEN });
  const set2 = workerA.onDemand.filter((n) => n.includes('@2x'));
  await untilKept(page, workerA.version, [...workerA.files, ...set2]);
  const sharp2 = t.reference([], 2).end;
  t.same(await t.canvasRgb(page), sharp2, 'build A at factor 2');

  // B deployed; the page turned to a size that wants the 3x set (factor 3).
  deploy(b, live);
  const asked = server.requests.length;
  page.allowed.push(/404|Not Found|Failed to load resource/);  // A's own 3x files, gone from the host
  await page.setViewport({ width: 1280, height: 720 });
  await page.waitForFunction(() => !document.getElementById('kelda-update').hidden, { timeout: 20000 })
    .catch(() => t.check(false, 'the page of build A does not offer build B'));
  await settled(page);
  const since = server.requests.slice(asked);
  t.check(since.includes(old), `the page of build A did not ask for its own 3x set: ${since.join(', ')}`);
  t.same(await t.canvasRgb(page), sharp2, 'the page of build A, without its 3x set, at 1280 x 720');
  const look = await page.evaluate(() => {
    const c = document.getElementById('kelda');
    return { css: c.style.width, rendering: getComputedStyle(c).imageRendering };
  });
  t.check(look.css === `${2 * W}px` && look.rendering === 'pixelated',
          `without its 3x set the picture is ${look.css} wide, ${look.rendering}, not ${2 * W}px pixelated`);
  const kept = await cachedDigests(page);
  // (The 3x pictures that both builds share, by the same names, it may keep.)
  t.check(!kept[`kelda-${workerA.version}/${name}`] && !kept[`kelda-${workerA.version}/${old}`],
          'build A\'s cache holds a 3x glyph file');

  // A plain reload: build B whole.
  for (const round of ['the reload after the notice', 'the next reload']) {
    const from = server.requests.length;
    // (The reload may pass through a page that loads the new build at once.)
    await page.navigation(() => page.evaluate(() => { setTimeout(() => location.reload(), 0); }));
    await page.waitForFunction((w) => document.getElementById('kelda').width === w, { timeout: 20000 }, 3 * W)
      .catch(() => t.check(false, `${round}: the canvas never took the 3x set`));
    await settled(page);
    const html = await page.evaluate(() => document.documentElement.outerHTML);
    t.check(html.includes('<!-- build B -->'), `${round} does not show build B's page`);
    const now = server.requests.slice(from);
    t.check(!now.includes(old), `${round}: build B's page asked for build A's 3x file`);
    t.same(await t.canvasRgb(page), t.reference([], 3).end, `${round}: build B at factor 3`);
  }
  await untilKept(page, workerB.version, [...workerB.files, ...set2])
    .catch(() => t.check(false, 'build B never replaced build A\'s cache'));

  // Served A again: the page of B stays B, at every size it had.
  deploy(a, live);
  await page.setViewport({ width: 1000, height: 700 });
  await page.waitForFunction((w) => document.getElementById('kelda').width === w, { timeout: 20000 }, 2 * W);
  await page.setViewport({ width: 1280, height: 720 });
  await page.waitForFunction((w) => document.getElementById('kelda').width === w, { timeout: 20000 }, 3 * W);
  await settled(page);
  t.check(await page.evaluate(() => document.documentElement.outerHTML.includes('<!-- build B -->')),
          'the page of build B left it without a reload');
  await t.clean(page, 'two builds in turn');
  await server.close();
  fs.rmSync(root, { recursive: true, force: true });
});
