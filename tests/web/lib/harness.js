// What the web edition's tests share: the built folder served on 127.0.0.1 at
// a free port by the test itself, one of the three browser engines
// (lib/engines.js: Chromium, Firefox, WebKitGTK) with a fresh profile, the
// page's console watched for errors, the canvas read back, and
// kelda-replay's pictures for the same script as the reference.
//
// Each test is run by ctest as: node TEST.js SITE_DIR KELDA_REPLAY WORK_DIR [ENGINE]
// (ENGINE: chromium, firefox or webkit; chromium when not given). A test
// that only one engine can run names it in its file name (NAME.chromium.js).
'use strict';

const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { ENGINES, launchEngine, injectPreloads } = require('./engines');

const [site, replay, work, engineArg] = process.argv.slice(2);
let engine = engineArg || 'chromium';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.wav': 'audio/wav', '.ico': 'image/x-icon', '.png': 'image/png', '.txt': 'text/plain',
  '.webmanifest': 'application/manifest+json',
};

// What the server sends for the file `name` that holds `body`: the file as
// it is, but that in webkit an HTML document carries the harness's script
// (lib/engines.js).
function served(name, body) {
  return engine === 'webkit' && /\.html$/.test(name) ? injectPreloads(body) : body;
}

// Serves `dir`; `files` replaces or adds files by name (null: missing; a
// function: the file is sent once the promise that it returns has settled).
// Nothing is kept by the browser's HTTP cache, unless `cacheControl` says
// otherwise (as 'no-cache': kept, and asked again before use). A kept file
// carries its digest as its ETag, as a web server's files carry a tag, so
// that asking again for a file the browser holds is answered in short (304).
// `requests` lists the name of every file asked for, `sent` those sent whole,
// `short` those answered in short, each as { name, dest } (the request's
// Sec-Fetch-Dest: 'image' for an icon that the browser fetches itself).
function serve(dir, files = {}, { cacheControl = 'no-store' } = {}) {
  const requests = [], sent = [], short = [];
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    if (name === 'kelda-test-blank') {  // where a webkit page takes its name (lib/engines.js)
      res.writeHead(200, { 'Content-Type': 'text/html', 'Cache-Control': 'no-store' });
      res.end('<!doctype html><title>blank</title>');
      return;
    }
    requests.push(name);
    let body = Object.prototype.hasOwnProperty.call(files, name) ? files[name] : undefined;
    if (typeof body === 'function') {
      const held = body;
      body = undefined;
      Promise.resolve(held()).then(() => answer(name, body, req, res));
      return;
    }
    answer(name, body, req, res);
  });
  function answer(name, body, req, res) {
    if (body === undefined && !name.includes('..')) {
      try { body = fs.readFileSync(path.join(dir, name)); } catch (_) { body = null; }
    }
    if (body === null) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not here');
      return;
    }
    const bytes = served(name, body), headers = { 'Cache-Control': cacheControl };
    if (cacheControl !== 'no-store') {
      headers.ETag = `"${crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16)}"`;
      if (req.headers['if-none-match'] === headers.ETag) {
        short.push({ name, dest: req.headers['sec-fetch-dest'] || '' });
        res.writeHead(304, headers);
        res.end();
        return;
      }
    }
    sent.push(name);
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream', ...headers });
    res.end(bytes);
  }
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, requests, sent, short,
                close: () => new Promise((done) => { server.close(done); server.closeAllConnections(); }) });
    });
  });
}

// The engine's browser with a fresh profile (chromium unless named).
function launch(name = engine) { return launchEngine(name); }

const VIRTUAL_CLOCK = fs.readFileSync(path.join(__dirname, 'virtual_clock.js'), 'utf8');

// A page of the game at `viewport` (CSS pixels, deviceScaleFactor device
// pixels to each, hasTouch): console errors and page errors recorded, and
// (unless `realClock`) the test's clock put in before the page's script
// runs, with the script `before` if given.
async function open(browser, url, { viewport = { width: 600, height: 400 }, realClock = false, before } = {}) {
  const page = await browser.newPage(viewport);
  await page.setViewport(viewport);
  if (!realClock) await page.addScript(VIRTUAL_CLOCK);
  if (before) await page.addScript(before);
  await page.goto(url);
  return page;
}

async function problems(page) {
  const seen = page.readProblems ? await page.readProblems() : page.problems;
  return seen.filter((p) => !page.allowed.some((a) => a.test(p)));
}

// The canvas's pixels as RGB bytes, row by row (the canvas's own pixels,
// which the page makes the device pixels that it covers).
async function canvasRgb(page) {
  const { width, height, rgb } = await page.evaluate(() => {
    const c = document.getElementById('kelda');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const out = new Uint8Array(c.width * c.height * 3);
    for (let i = 0, o = 0; i < d.length; i += 4) {
      out[o++] = d[i];
      out[o++] = d[i + 1];
      out[o++] = d[i + 2];
    }
    let text = '';
    for (let i = 0; i < out.length; i += 0x8000) text += String.fromCharCode.apply(null, out.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, rgb: btoa(text) };
  });
  return { width, height, rgb: Buffer.from(rgb, 'base64') };
}

// The canvas (or the element `id`) as the browser shows it: its area of a
// screenshot of the viewport, in device pixels, and where it lies there
// (`place`: "x y width height").
async function canvasShot(page, id = 'kelda') {
  const shot = await page.screenshot();
  const r = await page.evaluate((which) => {
    const b = document.getElementById(which).getBoundingClientRect();
    return { x: b.left * devicePixelRatio, y: b.top * devicePixelRatio,
             w: b.width * devicePixelRatio, h: b.height * devicePixelRatio };
  }, id);
  const x0 = Math.round(r.x), y0 = Math.round(r.y), w = Math.round(r.w), h = Math.round(r.h);
  if (x0 < 0 || y0 < 0 || x0 + w > shot.width || y0 + h > shot.height)
    throw new Error(`#${id} (${x0}, ${y0}, ${w} x ${h}) lies outside the screenshot of ${shot.width} x ${shot.height}`);
  const rgb = Buffer.alloc(w * h * 3);
  for (let y = 0; y < h; ++y) shot.rgb.copy(rgb, 3 * y * w, 3 * ((y0 + y) * shot.width + x0), 3 * ((y0 + y) * shot.width + x0 + w));
  return { width: w, height: h, rgb, place: [x0, y0, w, h].join(' ') };
}

// `picture` enlarged `k` times, each pixel a k x k square.
function enlarged({ width, height, rgb }, k) {
  const out = Buffer.alloc(width * height * k * k * 3);
  for (let y = 0; y < height * k; ++y) {
    for (let x = 0; x < width * k; ++x) {
      const from = 3 * (Math.floor(y / k) * width + Math.floor(x / k));
      rgb.copy(out, 3 * (y * width * k + x), from, from + 3);
    }
  }
  return { width: width * k, height: height * k, rgb: out };
}

// Whether the browser shows the canvas as its pixels, each a whole square of
// device pixels: the canvas's area of a screenshot against its own pixels
// enlarged (null when it does, else what differs).
async function shownAsDrawn(page, what) {
  for (let attempt = 0; ; ++attempt) {
    const before = await canvasRgb(page), shot = await canvasShot(page), after = await canvasRgb(page);
    if (!before.rgb.equals(after.rgb) && attempt < 3) continue;  // the picture changed meanwhile
    const k = shot.width / before.width;
    if (!Number.isInteger(k) || shot.height !== before.height * k)
      return `${what}: the canvas of ${before.width} x ${before.height} pixels covers ${shot.width} x ${shot.height} device pixels`;
    return differing(shot, enlarged(before, k), `${what}, on screen`);
  }
}

// A 24-bit bitmap (as kelda-replay writes it) as RGB bytes, rows top-down.
function readBmp(file) {
  const b = fs.readFileSync(file);
  const offset = b.readUInt32LE(10), width = b.readInt32LE(18), h = b.readInt32LE(22);
  const height = Math.abs(h), stride = (width * 3 + 3) & ~3;
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const row = offset + stride * (h > 0 ? height - 1 - y : y);
    for (let x = 0; x < width; ++x) {
      const i = row + 3 * x, o = 3 * (y * width + x);
      rgb[o] = b[i + 2];
      rgb[o + 1] = b[i + 1];
      rgb[o + 2] = b[i];
    }
  }
  return { width, height, rgb };
}

let references = 0;
// kelda-replay of `script` (lines) for a window shown at `factor`: the
// trace, the picture at the end, and the pictures that the immediate
// repaints held.
function reference(script, factor = 1) {
  const dir = path.join(work, `replay-${++references}`);
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'script'), script.join('\n') + '\n');
  const trace = execFileSync(replay, ['--factor', String(factor), '--frame', path.join(dir, 'end.bmp'),
                                      '--repaint-frames', path.join(dir, 'held')],
                             { input: script.join('\n') + '\n', encoding: 'utf8' });
  fs.writeFileSync(path.join(dir, 'trace'), trace);
  const held = [];
  for (let i = 1; fs.existsSync(path.join(dir, `held-${i}.bmp`)); ++i) held.push(readBmp(path.join(dir, `held-${i}.bmp`)));
  const states = trace.split('\n').filter((l) => l.startsWith('= '));
  return { trace, end: readBmp(path.join(dir, 'end.bmp')), held, state: states[states.length - 1] || '', dir };
}

// Where two pictures of one size differ (null where they do not): the first
// pixel in reading order with both colours, how many do, and the box round them.
function pixelDifference(actual, expected) {
  const hex = (rgb, i) => '#' + [0, 1, 2].map((c) => rgb[i + c].toString(16).padStart(2, '0')).join('');
  let n = 0, first = null, left = Infinity, top = Infinity, right = -1, bottom = -1;
  for (let i = 0; i < actual.rgb.length; i += 3) {
    if (actual.rgb[i] === expected.rgb[i] && actual.rgb[i + 1] === expected.rgb[i + 1] &&
        actual.rgb[i + 2] === expected.rgb[i + 2]) continue;
    const x = (i / 3) % actual.width, y = Math.floor(i / 3 / actual.width);
    if (!n++) first = `(${x}, ${y}) is ${hex(actual.rgb, i)}, not ${hex(expected.rgb, i)}`;
    left = Math.min(left, x); right = Math.max(right, x); top = Math.min(top, y); bottom = Math.max(bottom, y);
  }
  if (!n) return null;
  return `${n} pixels differ, within (${left}, ${top})-(${right}, ${bottom}); the first: ${first}`;
}

// How the pictures differ; a picture of each side is kept when they do.
function differing(actual, expected, what) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return `${what}: the canvas is ${actual.width} x ${actual.height}, the reference ${expected.width} x ${expected.height}`;
  const difference = pixelDifference(actual, expected);
  if (!difference) return null;
  const name = what.replace(/[^a-z0-9]+/gi, '-');
  fs.writeFileSync(path.join(work, `${name}-page.ppm`),
                   Buffer.concat([Buffer.from(`P6 ${actual.width} ${actual.height} 255\n`), Buffer.from(actual.rgb)]));
  fs.writeFileSync(path.join(work, `${name}-reference.ppm`),
                   Buffer.concat([Buffer.from(`P6 ${expected.width} ${expected.height} 255\n`), expected.rgb]));
  return `${what}: ${difference} (the page's and the composer's picture kept in ${work})`;
}

// Runs the test body; prints PASS or every failure and sets the exit code.
async function run(body) {
  if (!site || !replay || !work) {
    console.error('usage: node TEST.js SITE_DIR KELDA_REPLAY WORK_DIR [ENGINE]');
    process.exit(2);
  }
  const only = path.basename(require.main.filename, '.js').split('.').slice(1);
  if (!ENGINES.includes(engine) || (only.length && !only.includes(engine))) {
    console.error(`FAIL: no engine "${engine}" for this test: it runs in ${(only.length ? only : ENGINES).join(', ')}`);
    process.exit(2);
  }
  if (!fs.existsSync(path.join(site, 'kelda.wasm'))) {
    console.error(`FAIL: no web edition in ${site}: build it first (make web)`);
    process.exit(1);
  }
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  const failures = [];
  const t = {
    site, serve, served, canvasRgb, canvasShot, reference, readBmp, engine,
    // open(browser, url, options) as the helper above, or open(url, options) in the test's browser.
    open: (...args) => (typeof args[0] === 'string' ? open(t.browser, ...args) : open(...args)),
    // A case that this engine cannot run, said in the test's output.
    note(text) { console.log(`${engine}: ${text}`); },
    check(ok, message) { if (!ok) failures.push(message); },
    same(actual, expected, what) { const d = differing(actual, expected, what); if (d) failures.push(d); },
    // The canvas on screen: each of its pixels a whole square of device pixels.
    async shown(page, what) { const d = await shownAsDrawn(page, what); if (d) failures.push(d); },
    // The replay's state line after a check, against what the step meant.
    has(ref, what, pattern) {
      if (!pattern.test(ref.state)) failures.push(`${what}: the replay's state is not as meant: ${ref.state}`);
    },
    // The console errors and page errors of `page` so far.
    async clean(page, what) { for (const p of await problems(page)) failures.push(`${what}: ${p}`); },
  };
  let browser;
  // A test stuck for good says so, after what it found wrong before.
  const watchdog = setTimeout(() => {
    for (const f of failures) console.error(`FAIL: ${f}`);
    console.error('FAIL: the test took too long');
    process.exit(1);
  }, 130000);
  try {
    browser = await launch(engine);
    t.browser = browser;
    await body(t);
  } catch (e) {
    failures.push(e.stack || String(e));
  } finally {
    if (browser) await browser.close().catch(() => {});
    clearTimeout(watchdog);
  }
  if (failures.length) {
    for (const f of failures) console.error(`FAIL: ${f}`);
    process.exit(1);
  }
  console.log(`PASS (${engine})`);
}

// The client pixel (x, y) of the picture as a page position, for the mouse.
async function at(page, x, y) {
  return page.evaluate((px, py) => {
    const c = document.getElementById('kelda'), r = c.getBoundingClientRect();
    return { x: r.left + (px + 0.5) * r.width / 373, y: r.top + (py + 0.5) * r.height / 229 };
  }, x, y);
}

// The game's clock, for pages that run on the test's clock.
const clock = {
  idle: (page) => page.evaluate(() => globalThis.keldaTestClock.idle()),
  advance: (page, ms) => page.evaluate((to) => globalThis.keldaTestClock.advance(to), ms),
  time: (page) => page.evaluate(() => globalThis.keldaTestClock.time),
  held: (page) => page.evaluate(() => globalThis.keldaTestClock.takeHeld()).then(
    (list) => list.map((h) => ({ width: h.width, height: h.height, rgb: Buffer.from(h.rgb, 'base64'), ms: h.ms }))),
};

// The picture's places that take a press: the case's buttons and the two
// red buttons, as client pixels.
const SPOTS = { GAME: [338, 32], EXIT: [338, 59], PAUSE: [32, 35], SOUND: [32, 63],
                RIGHT_BUTTON: [339, 177], LEFT_BUTTON: [33, 179] };

// Put into a page before its script (open()'s `before`, as
// `(${keepWarnings})()`): the console's warnings kept, in order, in
// globalThis.keldaWarnings, and shown as before.
const keepWarnings = () => {
  globalThis.keldaWarnings = [];
  const warn = console.warn;
  console.warn = function (...args) {
    globalThis.keldaWarnings.push(args.join(' '));
    return warn.apply(this, args);
  };
};

module.exports = { run, at, clock, serve, launch, canvasRgb, canvasShot, enlarged, readBmp, keepWarnings, SPOTS, ENGINES };

// A game played through the page with real input, written down as the
// replay script that gives the same game headless, so that every picture can
// be checked against kelda-replay's.
class Game {
  constructor(t, page) {
    this.t = t;
    this.page = page;
    this.script = [];
    this.presses = [];  // {button, x, y, at}: the desktop's double-click rule
    this.held = [];     // the pictures the page's pauses held so far
  }
  // The moment for the next input: just after everything that the game has
  // done so far and never on a tick's due time, so that the replay takes the
  // input in the same place among the ticks as the page does (headless, an
  // input that comes at a tick's time is taken before that tick).
  async now() {
    return this.page.evaluate(async () => {
      const c = globalThis.keldaTestClock;
      await c.idle();
      let at = c.time + 1;
      if (c.deadline === at) ++at;
      await c.advance(at);
      return at;
    });
  }
  // A press and release at client pixel (x, y); `double`: the press is meant
  // as the second of a double click.
  async click(x, y, { button = 'left', double = false, releaseAt } = {}) {
    const now = await this.now();
    const last = this.presses.filter((p) => p.button === button).pop();
    const near = !!last && now - last.at < 500 && Math.abs(x - last.x) <= 2 && Math.abs(y - last.y) <= 2;
    const run = near ? last.run + 1 : 1;
    this.presses.push({ button, x, y, at: now, run });
    if ((run % 2 === 0) !== double) throw new Error(`the press at ${now} ms ${double ? 'is not' : 'is'} a double click`);
    const p = await at(this.page, x, y);
    const [rx, ry] = releaseAt || [x, y];
    const r = await at(this.page, rx, ry);
    await this.page.mouse.move(p.x, p.y);
    await this.page.mouse.down({ button });
    await this.page.mouse.move(r.x, r.y);
    await this.page.mouse.up({ button });
    this.script.push(`${now} press ${x} ${y} ${button}${double ? ' 2' : ''}`, `${now} release ${rx} ${ry} ${button}`);
  }
  async key(name, vk) {
    const now = await this.now();
    await this.page.keyboard.press(name);
    this.script.push(`${now} key ${vk}`, `${now} keyup ${vk}`);
  }
  async until(ms) { await clock.advance(this.page, ms); }
  // The canvas, and the pictures held by the pauses since the last check,
  // against the replay of the script so far. Returns the replay's state line.
  async check(what) {
    // After the game has handled everything so far: an input's handler may
    // still be in a pause, whose end the page has yet to take.
    const now = await this.page.evaluate(() => globalThis.keldaTestClock.idle());
    const canvas = await canvasRgb(this.page);
    // The canvas holds the picture as composed for the page's factor.
    const ref = reference([...this.script, `${now} idle`], Math.max(1, Math.round(canvas.width / 373)));
    this.held.push(...await clock.held(this.page));
    this.t.check(this.held.length === ref.held.length,
                 `${what}: the page held ${this.held.length} pictures in pauses, the replay ${ref.held.length}`);
    this.held.forEach((h, i) => { if (ref.held[i]) this.t.same(h, ref.held[i], `${what}, pause ${i + 1}`); });
    this.t.same(canvas, ref.end, what);
    return ref;
  }
}

module.exports.Game = Game;
