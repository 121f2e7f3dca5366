// The web edition on a slow connection: 1.6 Mbit/s down and 150 ms of round
// trip, the page served over HTTPS and gzipped as a static host serves it
// (link.js), in Debian's Chromium headless at 1280 x 720 CSS pixels at 1
// device pixel to each, where the page draws at factor 3 from the 3x picture
// set. Each run is a first visit in a fresh context (no HTTP cache, no
// service worker); it gives the time from navigation to the first paint
// (first contentful paint: on this link, the top rows of the page's start-up
// picture), to the first frame whole (that picture loaded, or the module's
// first put, whichever comes first; and the module's first put alone), and to
// the sharp picture: the frame after the last put on the canvas once it holds
// the 3x set's pixels (a canvas 3 x 373 pixels wide, read back and compared
// with kelda-replay's start-up picture at factor 3); with where the time went
// (the module's and the case picture's arrival, from the page's resource
// timing) and the bytes that the link carried by then. The host speaks
// HTTP/2, as hosts do today; the same
// runs follow from a host that speaks HTTP/1.1 alone.
//
// First the link itself is checked with Node's own clients: 400,000 bytes
// alone on a new HTTP/1.1 connection, and two 200,000-byte files at once as
// two streams of one HTTP/2 connection, each against the time that the
// model gives (link.js).
//
//   node bench/web/slow_link.js SITE_DIR KELDA_REPLAY OUT_FILE
// Writes key=value lines, as bench/table.py reads them.
'use strict';
const crypto = require('crypto');
const { execFileSync } = require('child_process');
const fs = require('fs');
const http2 = require('http2');
const https = require('https');
const os = require('os');
const path = require('path');
const { serveOverLink } = require('./link');
const { find } = require('../../tests/web/lib/engines');
const { canvasRgb, readBmp } = require('../../tests/web/lib/harness');

const [site, replay, outFile] = process.argv.slice(2);
const RUNS = Number(process.env.BENCH_SLOW_RUNS || 3);
const RATE = 1.6e6 / 8, RTT = 150, SETUP = 2;  // bytes a second; ms; round trips to open a connection
// BENCH_SLOW_FACTOR=4: a phone held sideways instead, 844 x 390 at 3 (factor 4
// from the 4x set), over HTTP/2 alone.
const PHONE = process.env.BENCH_SLOW_FACTOR === '4';
const W = 373, H = 229, FACTOR = PHONE ? 4 : 3;
const VIEWPORT = PHONE ? { width: 844, height: 390, deviceScaleFactor: 3 } : { width: 1280, height: 720, deviceScaleFactor: 1 };
const QUIET_MS = 500;  // no put for this long after the sharp picture's: the page has settled
const LIMIT_MS = 30000;
const median = (v) => { const s = v.slice().sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const say = (text) => process.stderr.write(`bench (slow link): ${text}\n`);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Each put on a canvas, with its canvas's width and the moment of the frame
// that shows it, and the moment of the frame that shows the page's start-up
// picture whole (an image, painted row by row as its bytes come); put in
// before the page's own script.
const WATCH_PUTS = `(() => {
  const puts = globalThis.keldaPuts = [];
  globalThis.keldaStartWhole = -1;
  document.addEventListener('load', (e) => {
    if (e.target.id === 'kelda-start') requestAnimationFrame(() => { globalThis.keldaStartWhole = performance.now(); });
  }, true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const result = put.apply(this, args);
    const entry = { at: performance.now(), width: this.canvas.width, frame: -1 };
    puts.push(entry);
    requestAnimationFrame(() => { entry.frame = performance.now(); });
    return result;
  };
})()`;

// Milliseconds until every byte of `name` has come over a new HTTP/1.1 connection.
function fetchOne(url, name) {
  const t0 = performance.now();
  return new Promise((resolve, reject) => {
    https.get(url + name, { agent: false, rejectUnauthorized: false }, (r) => {
      r.resume();
      r.on('end', () => resolve(performance.now() - t0));
    }).on('error', reject);
  });
}

// Milliseconds until every byte of each of `names` has come, as streams of
// one new HTTP/2 connection.
async function fetchStreams(url, names) {
  const t0 = performance.now();
  const session = http2.connect(url, { rejectUnauthorized: false });
  try {
    return await Promise.all(names.map((name) => new Promise((resolve, reject) => {
      const stream = session.request({ ':path': `/${name}` });
      stream.resume();
      stream.on('end', () => resolve(performance.now() - t0));
      stream.on('error', reject);
    })));
  } finally {
    session.close();
  }
}

// Debian's Chromium as the tests start it (tests/web/lib/engines.js), taking
// the run's own certificate.
async function launchChromium(cert) {
  const puppeteer = require(require.resolve('puppeteer-core', { paths: [path.join(__dirname, '../../tests/web')] }));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kelda-chromium-'));
  // The certificate's key is taken as valid, so that the browser keeps what it
  // fetches in its HTTP cache as from any host (it keeps nothing from a host
  // whose certificate it merely ignores).
  const key = crypto.createPublicKey(cert).export({ type: 'spki', format: 'der' });
  const spki = crypto.createHash('sha256').update(key).digest('base64');
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
                `--ignore-certificate-errors-spki-list=${spki}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: find('chromium').browser, headless: true, args });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A first visit: { fcp, sharp, wasm, caseStart, caseEnd } in ms after
// navigation, bytes (what the link carried by the sharp picture) and requests.
async function visit(browser, server, reference) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(VIEWPORT);
    await page.evaluateOnNewDocument(WATCH_PUTS);
    const from = server.log.length;
    await page.goto(server.url, { waitUntil: 'domcontentloaded', timeout: LIMIT_MS });
    // Until the canvas holds the sharp picture: after each quiet spell
    // that follows a put on a canvas of the 3x set's width, it is read back.
    const until = Date.now() + LIMIT_MS;
    for (let seen = 0; ;) {
      seen = await page.waitForFunction((w, quiet, after) => {
        const puts = globalThis.keldaPuts || [], last = puts[puts.length - 1];
        const settled = puts.length > after && last.width === w && last.frame >= 0 && performance.now() - last.at > quiet;
        return settled && puts.length;
      }, { timeout: Math.max(1, until - Date.now()), polling: 100 }, W * FACTOR, QUIET_MS, seen)
        .then((h) => h.jsonValue());
      const shown = await canvasRgb(page);
      if (shown.width === reference.width && shown.height === reference.height && shown.rgb.equals(reference.rgb)) break;
      if (Date.now() > until) {
        throw new Error(`the canvas (${shown.width} x ${shown.height}) never showed the start-up picture at factor ${FACTOR}`);
      }
    }
    const t = await page.evaluate((factor) => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      // (A set's files are named by their content: case-ungrained.<digest>.png.)
      const puts = globalThis.keldaPuts, resource = (end) => performance.getEntriesByType('resource')
        .find((e) => new RegExp(end).test(e.name)) || { startTime: NaN, responseEnd: NaN, nextHopProtocol: '' };
      const wasm = resource('/kelda\\.wasm$'), cased = resource(`/pictures@${factor}x/case-ungrained(\\.[0-9a-f]+)?\\.png$`);
      const whole = [puts[0].frame, globalThis.keldaStartWhole].filter((v) => v >= 0);
      return { fcp: paint ? paint.startTime : NaN, whole: Math.min(...whole), put: puts[0].frame,
               sharp: puts[puts.length - 1].frame, wasm: wasm.responseEnd,
               caseStart: cased.startTime, caseEnd: cased.responseEnd, origin: performance.timeOrigin,
               protocol: wasm.nextHopProtocol };
    }, FACTOR);
    const sharpAt = t.origin + t.sharp, log = server.log.slice(from);
    t.bytes = log.filter((r) => r.ended && r.ended <= sharpAt).reduce((n, r) => n + r.bytes, 0);
    t.requests = log.filter((r) => r.asked <= sharpAt).length;
    if (process.env.BENCH_SLOW_LOG) {  // each request of the visit, for a look at where the time went
      fs.appendFileSync(process.env.BENCH_SLOW_LOG, log.map((r) =>
        `${r.name} HTTP/${r.version} (${r.dest}) ${r.status}${r.gzip ? ' gzip' : ''} ${r.bytes} B, ` +
        `asked ${(r.asked - t.origin).toFixed(0)}, first byte ${(r.started - t.origin).toFixed(0)}, ` +
        `last ${r.ended ? (r.ended - t.origin).toFixed(0) : '-'} ms\n`).join('') +
        `first paint ${t.fcp.toFixed(0)}, first frame whole ${t.whole.toFixed(0)}, the module's ${t.put.toFixed(0)}, ` +
        `sharp ${t.sharp.toFixed(0)} ms\n\n`);
    }
    await page.close();
    return t;
  } finally {
    await context.close();
  }
}

// RUNS first visits to `server`, as a line of medians under `prefix`.
async function visits(browser, server, reference, prefix, protocol) {
  const runs = [];
  for (let i = 0; i < RUNS; ++i) {
    while (!server.link.idle()) await sleep(50);  // nothing left on the line from the run before
    runs.push(await visit(browser, server, reference));
  }
  const seen = runs.map((r) => r.protocol).filter((p) => p !== protocol);
  if (seen.length) throw new Error(`the page came over ${seen[0]}, not ${protocol}`);
  const m = (k) => median(runs.map((r) => r[k])).toFixed(1);
  return `${prefix}_fcp_ms=${m('fcp')} ${prefix}_first_frame_ms=${m('whole')} ${prefix}_module_frame_ms=${m('put')} ` +
         `${prefix}_sharp_ms=${m('sharp')} ` +
         `${prefix}_sharp_min_ms=${Math.min(...runs.map((r) => r.sharp)).toFixed(1)} ` +
         `${prefix}_sharp_max_ms=${Math.max(...runs.map((r) => r.sharp)).toFixed(1)} ` +
         `${prefix}_wasm_end_ms=${m('wasm')} ${prefix}_case_start_ms=${m('caseStart')} ${prefix}_case_end_ms=${m('caseEnd')} ` +
         `${prefix}_bytes_to_sharp=${m('bytes')} ${prefix}_requests_to_sharp=${m('requests')} ${prefix}_runs=${RUNS}`;
}

async function main() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'kelda-bench-slow-'));
  const servers = [];
  let chromium = null;
  const out = [`link_bytes_per_s=${RATE} rtt_ms=${RTT} setup_trips=${SETUP} factor=${FACTOR} ` +
               `viewport_w=${VIEWPORT.width} viewport_h=${VIEWPORT.height}`];
  try {
    const served = path.join(root, 'site');
    fs.cpSync(site, served, { recursive: true });
    // Random bytes, which gzip leaves as they are, for the link's check.
    fs.writeFileSync(path.join(served, 'link-check-400k.bin'), crypto.randomBytes(400000));
    fs.writeFileSync(path.join(served, 'link-check-200k.bin'), crypto.randomBytes(200000));
    // The run's own certificate for 127.0.0.1.
    const key = path.join(root, 'key.pem'), cert = path.join(root, 'cert.pem');
    execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
                             '-keyout', key, '-out', cert, '-days', '1', '-subj', '/CN=127.0.0.1',
                             '-addext', 'subjectAltName=IP:127.0.0.1'], { stdio: 'ignore' });
    const bmp = path.join(root, 'reference.bmp');
    execFileSync(replay, ['--factor', String(FACTOR), '--frame', bmp], { input: '' });
    const reference = readBmp(bmp);
    const options = { key: fs.readFileSync(key), cert: fs.readFileSync(cert), bytesPerSecond: RATE, rttMs: RTT, setupTrips: SETUP };
    const h2 = await serveOverLink(served, { ...options, http2: true });
    servers.push(h2);
    const h1 = await serveOverLink(served, { ...options, http2: false });
    servers.push(h1);

    say('the link: 400,000 bytes alone, then twice 200,000 at once');
    const model = (bytes) => (SETUP + 1) * RTT + 1000 * bytes / RATE;
    const alone = await fetchOne(h1.url, 'link-check-400k.bin');
    const aloneBytes = h1.log[h1.log.length - 1].bytes;
    const shared = await fetchStreams(h2.url, ['link-check-200k.bin', 'link-check-200k.bin']);
    const sharedBytes = h2.log.slice(-2).reduce((n, r) => n + r.bytes, 0);
    out.push(`check_alone_ms=${alone.toFixed(1)} check_alone_model_ms=${model(aloneBytes).toFixed(1)} ` +
             `check_shared_ms=${Math.max(...shared).toFixed(1)} check_shared_first_ms=${Math.min(...shared).toFixed(1)} ` +
             `check_shared_model_ms=${model(sharedBytes).toFixed(1)}`);

    chromium = await launchChromium(options.cert);
    say(`a first visit at ${VIEWPORT.width} x ${VIEWPORT.height}, factor ${FACTOR}, over HTTP/2: ${RUNS} runs`);
    out.push(await visits(chromium.browser, h2, reference, 'slow', 'h2'));
    if (!PHONE) {
      say(`the same over HTTP/1.1: ${RUNS} runs`);
      out.push(await visits(chromium.browser, h1, reference, 'slow_h1', 'http/1.1'));
    }
  } finally {
    if (chromium) await chromium.close();
    for (const s of servers) await s.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
  fs.writeFileSync(outFile, out.join('\n') + '\n');
}

main().catch((e) => { console.error(e); process.exit(1); });
