// What the web edition's tests share: the built folder served on 127.0.0.1 at
// a free port by the test itself, Debian's Chromium driven by puppeteer-core
// with a fresh profile, the page's console watched for errors, the canvas
// read back, and kelda-replay's pictures for the same script as the
// reference.
//
// Each test is run by ctest as: node TEST.js SITE_DIR KELDA_REPLAY WORK_DIR
'use strict';

const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [site, replay, work] = process.argv.slice(2);

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.wav': 'audio/wav', '.ico': 'image/x-icon', '.png': 'image/png', '.txt': 'text/plain',
  '.webmanifest': 'application/manifest+json',
};

// Serves `dir`; `files` replaces or adds files by name (null: missing).
function serve(dir, files = {}) {
  const requests = [];
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    requests.push(name);
    let body = Object.prototype.hasOwnProperty.call(files, name) ? files[name] : undefined;
    if (body === undefined && !name.includes('..')) {
      try { body = fs.readFileSync(path.join(dir, name)); } catch (_) { body = null; }
    }
    if (body === null) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not here');
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    res.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, requests,
                close: () => new Promise((done) => { server.close(done); server.closeAllConnections(); }) });
    });
  });
}

// Chromium from CHROME_PATH, else the first of Debian's names on PATH.
function chromium() {
  if (process.env.CHROME_PATH) return process.env.CHROME_PATH;
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).stdout.trim();
    if (found) return found;
  }
  throw new Error('no Chromium: install Debian\'s chromium package or set CHROME_PATH');
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kelda-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of the game: console errors and page errors recorded, and (unless
// `realClock`) the test's clock put in before the page's script runs.
async function open(browser, url, { viewport = { width: 600, height: 400 }, realClock = false, before } = {}) {
  const page = await browser.newPage();
  page.problems = [];
  page.allowed = [];
  page.on('console', (m) => {
    if (m.type() === 'error') page.problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => page.problems.push(`page error: ${e.message}`));
  await page.setViewport(viewport);
  if (!realClock) await page.evaluateOnNewDocument(fs.readFileSync(path.join(__dirname, 'virtual_clock.js'), 'utf8'));
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url);
  return page;
}

function problems(page) {
  return page.problems.filter((p) => !page.allowed.some((a) => a.test(p)));
}

// The canvas's pixels as RGB bytes, row by row.
async function canvasRgb(page) {
  const { width, height, rgb } = await page.evaluate(() => {
    const c = document.getElementById('kelda');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push(d[i], d[i + 1], d[i + 2]);
    return { width: c.width, height: c.height, rgb: out };
  });
  return { width, height, rgb: Buffer.from(rgb) };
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

// How many pixels differ; a picture of each side is kept when any does.
function differing(actual, expected, what) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return `${what}: the canvas is ${actual.width} x ${actual.height}, the reference ${expected.width} x ${expected.height}`;
  let n = 0;
  for (let i = 0; i < actual.rgb.length; i += 3) {
    if (actual.rgb[i] !== expected.rgb[i] || actual.rgb[i + 1] !== expected.rgb[i + 1] ||
        actual.rgb[i + 2] !== expected.rgb[i + 2]) ++n;
  }
  if (!n) return null;
  const name = what.replace(/[^a-z0-9]+/gi, '-');
  fs.writeFileSync(path.join(work, `${name}-page.ppm`),
                   Buffer.concat([Buffer.from(`P6 ${actual.width} ${actual.height} 255\n`), Buffer.from(actual.rgb)]));
  fs.writeFileSync(path.join(work, `${name}-reference.ppm`),
                   Buffer.concat([Buffer.from(`P6 ${expected.width} ${expected.height} 255\n`), expected.rgb]));
  return `${what}: ${n} pixels differ from the composer's picture (both kept in ${work})`;
}

// Runs the test body; prints PASS or every failure and sets the exit code.
async function run(body) {
  if (!site || !replay || !work) {
    console.error('usage: node TEST.js SITE_DIR KELDA_REPLAY WORK_DIR');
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
    site, serve, open, canvasRgb, reference, readBmp,
    check(ok, message) { if (!ok) failures.push(message); },
    same(actual, expected, what) { const d = differing(actual, expected, what); if (d) failures.push(d); },
    // The replay's state line after a check, against what the step meant.
    has(ref, what, pattern) {
      if (!pattern.test(ref.state)) failures.push(`${what}: the replay's state is not as meant: ${ref.state}`);
    },
    clean(page, what) { for (const p of problems(page)) failures.push(`${what}: ${p}`); },
  };
  let browser;
  const watchdog = setTimeout(() => { console.error('FAIL: the test took too long'); process.exit(1); }, 100000);
  try {
    browser = await launch();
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
  console.log('PASS');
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
    (list) => list.map((h) => ({ width: h.width, height: h.height, rgb: Buffer.from(h.rgb), ms: h.ms }))),
};

// The picture's places that take a press: the case's buttons and the two
// red buttons, as client pixels.
const SPOTS = { GAME: [338, 32], EXIT: [338, 59], PAUSE: [32, 35], SOUND: [32, 63],
                RIGHT_BUTTON: [339, 177], LEFT_BUTTON: [33, 179] };

module.exports = { run, at, clock, serve, launch, SPOTS };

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
