// The web edition's figures for the players of every screen, in Debian's
// Chromium: the sharp picture on the slow link for a phone held sideways
// (844 x 390 at 3, factor 4 from the 4x set; slow_link.js measures factor 3
// at 1280 x 720), and, on 127.0.0.1, a first visit's requests and bytes
// until the worker has kept the page and the picture sets for every size
// of the screen, with the bytes that it keeps for offline play, for a phone
// (390 x 844 at 3, either way up) and a laptop (1366 x 768 at 1).
//
//   node bench/web/every_player.js SITE_DIR KELDA_REPLAY OUT_FILE
// Writes key=value lines, as bench/table.py reads them.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch } = require('../../tests/web/lib/harness');
const { builtWorker, untilKept } = require('../../tests/web/lib/keeping');

const [site, replay, outFile] = process.argv.slice(2);
const say = (text) => process.stderr.write(`bench (every player): ${text}\n`);

// The screen of the device, put in before the page's script: the page keeps
// the sets that it wants on that screen held either way.
const screenOf = (w, h) => `(() => {
  for (const [k, v] of [['width', ${w}], ['height', ${h}], ['availWidth', ${w}], ['availHeight', ${h}]])
    Object.defineProperty(screen, k, { get: () => v });
})()`;

// The sets that the page keeps on a screen of w x h CSS pixels at `dpr`, by
// its own rule (KeldaStart.choose), either way up.
function keptSets(page, w, h, dpr) {
  return page.evaluate((sw, sh) => {
    const largest = Math.max(KeldaStart.choose(sw, sh, KeldaStart.mask).want, KeldaStart.choose(sh, sw, KeldaStart.mask).want);
    return Object.keys(KeldaStart.sets).filter((s) => Number(s) <= largest);
  }, Math.round(w * dpr), Math.round(h * dpr));
}

// A first visit on `device` in a fresh context, until the worker has kept
// the page's files and the sets for its screen.
async function firstVisit(browser, device) {
  const server = await serve(site, {}, { cacheControl: 'no-cache' });
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(device.viewport);
    await page.evaluateOnNewDocument(screenOf(device.screen[0], device.screen[1]));
    await page.goto(server.url);
    const worker = builtWorker(site);
    const scales = await keptSets(page, ...device.screen, device.viewport.deviceScaleFactor);
    const sets = worker.onDemand.filter((n) => scales.some((s) => n.includes(`@${s}x`)));
    await untilKept(page, worker.version, [...worker.files, ...sets], 60000);
    await new Promise((resolve) => setTimeout(resolve, 500));  // nothing more comes
    const size = (name) => { try { return fs.statSync(path.join(site, name)).size; } catch (_) { return 0; } };
    const kept = await page.evaluate(async () => {
      let bytes = 0, sets = 0;
      for (const key of await caches.keys()) {
        const cache = await caches.open(key);
        for (const request of await cache.keys()) {
          const n = (await (await cache.match(request)).arrayBuffer()).byteLength;
          bytes += n;
          if (/@\dx[./]/.test(request.url)) sets += n;
        }
      }
      return { bytes, sets };
    });
    const asked = server.requests;
    return { requests: asked.length, bytes: asked.reduce((n, name) => n + size(name), 0),
             page: asked.filter((n) => n === 'index.html').length, kept: kept.bytes, keptSets: kept.sets,
             scales: scales.join('') };
  } finally {
    await context.close();
    await server.close();
  }
}

async function main() {
  const out = [];
  say('a phone held sideways on the slow link (under a minute)');
  const slow = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'kelda-bench-phone-')), 'slow.txt');
  execFileSync('node', [path.join(__dirname, 'slow_link.js'), site, replay, slow],
               { env: { ...process.env, BENCH_SLOW_FACTOR: '4' }, stdio: ['ignore', 'ignore', 'inherit'] });
  const figures = Object.fromEntries(fs.readFileSync(slow, 'utf8').split(/\s+/).filter(Boolean).map((w) => w.split('=')));
  out.push(['sharp_ms', 'sharp_min_ms', 'sharp_max_ms', 'first_frame_ms', 'bytes_to_sharp', 'requests_to_sharp', 'runs']
    .map((k) => `phone_slow_${k}=${figures[`slow_${k}`]}`).join(' '));
  fs.rmSync(path.dirname(slow), { recursive: true, force: true });

  const chromium = await launch('chromium');
  try {
    for (const device of [
      { name: 'phone', viewport: { width: 844, height: 390, deviceScaleFactor: 3 }, screen: [390, 844] },
      { name: 'laptop', viewport: { width: 1280, height: 720, deviceScaleFactor: 1 }, screen: [1366, 768] },
    ]) {
      say(`a first visit on a ${device.name}, on 127.0.0.1`);
      const v = await firstVisit(chromium.raw, device);
      out.push(`${device.name}_visit_requests=${v.requests} ${device.name}_visit_bytes=${v.bytes} ` +
               `${device.name}_visit_page_requests=${v.page} ${device.name}_kept_bytes=${v.kept} ` +
               `${device.name}_kept_set_bytes=${v.keptSets} ${device.name}_kept_sets=${v.scales}`);
    }
  } finally {
    await chromium.close();
  }
  fs.writeFileSync(outFile, out.join('\n') + '\n');
}

main().catch((e) => { console.error(e); process.exit(1); });
