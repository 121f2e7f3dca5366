// The three browser engines that the web edition's tests run in, each behind
// the same small page interface, all from Debian's packages:
//   chromium  Debian's chromium, through puppeteer-core over its DevTools protocol;
//   firefox   Debian's firefox-esr, through puppeteer-core over WebDriver BiDi;
//   webkit    WebKitGTK's MiniBrowser (libwebkit2gtk-4.1-0), through Debian's
//             WebKitWebDriver (webkit2gtk-driver) and selenium-webdriver, on
//             an Xvfb of the test's own.
//
// A page (what open() gives) offers:
//   evaluate(fn, ...args), waitForFunction(fn, { timeout, polling }, ...args)
//   addScript(source)      run before the page's own scripts in every document
//   goto(url), reload(), navigation(action), close(), bringToFront()
//   setViewport({ width, height, deviceScaleFactor, hasTouch })  in CSS pixels
//   mouse.move/down/up/click, keyboard.press/down/up (puppeteer's key names),
//   touchscreen.tap, pinch(x, y, from, to)  in CSS pixels of the viewport
//   click(selector), focused() -> { role, name } of the focused element
//   screenshot() -> { width, height, rgb } of the viewport in device pixels
//   offline()              the browser told that there is no network (false where it cannot be)
//   requested()            every URL the page asked for, documents before this one included
//   problems, allowed      console errors and page errors seen; patterns not counted
//   raw                    the engine's own page object, for a test of one engine
// A browser (what launchEngine() gives) offers name, newPage(viewport),
// close(), pids() (the roots of its processes), raw (puppeteer's browser, or
// null), and can: what the engine can emulate (fractionalDensity: a density
// such as 1.5; densityChange: a new density for an open page).
// Positions are numbers of CSS pixels; where input comes through X (webkit)
// a position is rounded down to a device pixel, so that a place meant as
// the middle of a pixel stays in it.
'use strict';

const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { readPng } = require('./png');

const ENGINES = ['chromium', 'firefox', 'webkit'];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function onPath(name) {
  return (spawnSync('/bin/sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).stdout || '').trim();
}

// The engine's programs, or an error that names the Debian package to install.
function find(engine) {
  const need = (what, found, hint) => {
    if (!found || !fs.existsSync(found)) throw new Error(`no ${what} for the ${engine} tests${found ? ` at ${found}` : ''}: ${hint}`);
    return found;
  };
  if (engine === 'chromium') {
    return { browser: need('Chromium', process.env.CHROME_PATH || onPath('chromium') || onPath('chromium-browser'),
                           'install Debian\'s chromium package (or set CHROME_PATH)') };
  }
  if (engine === 'firefox') {
    return { browser: need('Firefox', process.env.FIREFOX_PATH || onPath('firefox-esr') || onPath('firefox'),
                           'install Debian\'s firefox-esr package (or set FIREFOX_PATH)') };
  }
  if (engine === 'webkit') {
    const mini = process.env.WEBKIT_BROWSER ||
      ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']
        .map((d) => path.join(d, 'webkit2gtk-4.1/MiniBrowser')).find((f) => fs.existsSync(f));
    return {
      driver: need('WebKitWebDriver', onPath('WebKitWebDriver'), 'install Debian\'s webkit2gtk-driver package'),
      browser: need('MiniBrowser', mini, 'install Debian\'s webkit2gtk-driver package (MiniBrowser comes with libwebkit2gtk-4.1-0)'),
      xvfb: need('Xvfb', onPath('Xvfb'), 'install Debian\'s xvfb package'),
      xdotool: need('xdotool', onPath('xdotool'), 'install Debian\'s xdotool package'),
    };
  }
  throw new Error(`no engine "${engine}": the engines are ${ENGINES.join(', ')}`);
}

// Shared by the engines' pages: the wait for a new document, and the
// wait for a condition by polling.
async function pollFor(page, fn, { timeout = 30000, polling = 20 } = {}, args) {
  const until = Date.now() + timeout;
  for (;;) {
    const v = await page.evaluate(fn, ...args);
    if (v) return v;
    if (Date.now() > until) throw new Error(`waited ${timeout} ms in vain for ${String(fn).slice(0, 120)}`);
    await sleep(polling);
  }
}

// What `promise` gives, or false when it fails or has given nothing within
// `ms` (it is left to settle unheard).
function within(promise, ms) {
  let timer;
  const late = new Promise((resolve) => { timer = setTimeout(() => resolve(false), ms); });
  return Promise.race([promise.catch(() => false), late]).finally(() => clearTimeout(timer));
}

// Runs `action` and waits until a new document has loaded. A question asked
// while the old one goes may be refused, or (Chromium, now and then) never
// answered at all: each is given a second, then asked again.
async function navigation(page, action, timeout = 10000) {
  await page.evaluate(() => { globalThis.keldaOldDocument = true; });
  await action();
  const until = Date.now() + timeout;
  for (;;) {
    const loaded = await within(page.evaluate(() => !globalThis.keldaOldDocument && document.readyState === 'complete'),
                                1000);
    if (loaded) return;
    if (Date.now() > until) throw new Error(`no new document came within ${timeout} ms`);
    await sleep(50);
  }
}

// The focused element's role and accessible name, as far as the page itself
// can tell them (a native control's role, else its role attribute; its
// label, else its text).
function focusedInPage() {
  const e = document.activeElement;
  if (!e || e === document.body) return null;
  const native = { BUTTON: 'button', A: 'link', INPUT: 'textbox', CANVAS: 'img' }[e.tagName];
  const name = e.getAttribute('aria-label') || e.innerText || '';
  return { role: e.getAttribute('role') || native || e.tagName.toLowerCase(), name: name.trim() };
}

// ---------------------------------------------------------------------------
// Chromium and Firefox, through puppeteer-core.

class PuppeteerPage {
  constructor(engine, page) {
    this.engine = engine;
    this.raw = page;
    this.problems = [];
    this.allowed = [];
    this.asked = [];
    page.on('console', (m) => { if (m.type() === 'error') this.problems.push(`console error: ${m.text()}`); });
    page.on('pageerror', (e) => this.problems.push(`page error: ${e.message}`));
    page.on('request', (r) => this.asked.push(r.url()));
    this.mouse = page.mouse;
    // Puppeteer's WebDriver BiDi keyboard knows the space bar as ' ' only.
    const key = engine === 'firefox' ? (k) => (k === 'Space' ? ' ' : k) : (k) => k;
    this.keyboard = {
      press: (k, o) => page.keyboard.press(key(k), o),
      down: (k, o) => page.keyboard.down(key(k), o),
      up: (k, o) => page.keyboard.up(key(k), o),
    };
    this.touchscreen = { tap: (x, y) => page.touchscreen.tap(x, y) };
  }
  evaluate(fn, ...args) { return this.raw.evaluate(fn, ...args); }
  waitForFunction(fn, options = {}, ...args) {
    return this.raw.waitForFunction(fn, { timeout: 30000, ...options }, ...args);
  }
  addScript(source) { return this.raw.evaluateOnNewDocument(source); }
  goto(url) { return this.raw.goto(url); }
  reload() { return this.raw.reload(); }
  navigation(action, timeout) { return navigation(this, action, timeout); }
  close() { return this.raw.close(); }
  bringToFront() { return this.raw.bringToFront(); }
  setViewport({ width, height, deviceScaleFactor = 1, hasTouch = false }) {
    return this.raw.setViewport({ width, height, deviceScaleFactor, hasTouch });
  }
  click(selector) { return this.raw.click(selector); }
  // Chromium from its accessibility tree; Firefox's BiDi has none, so there
  // as far as the page itself tells.
  async focused() {
    if (this.engine !== 'chromium') return this.evaluate(focusedInPage);
    const focused = await this.raw.evaluateHandle(() => document.activeElement);
    try {
      const node = await this.raw.accessibility.snapshot({ root: focused, interestingOnly: false });
      return node && { role: node.role, name: node.name };
    } finally {
      await focused.dispose();
    }
  }
  async screenshot() { return readPng(Buffer.from(await this.raw.screenshot({ type: 'png' }))); }
  async offline() { await this.raw.setOfflineMode(true); return true; }
  async requested() { return this.asked.slice(); }
  // Two fingers put down `from` CSS pixels either side of (x, y) and moved
  // apart to `to`, a frame each step.
  async pinch(x, y, from, to) {
    const frame = () => this.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const a = await this.raw.touchscreen.touchStart(x - from, y);
    const b = await this.raw.touchscreen.touchStart(x + from, y);
    for (let d = from + 5; d <= to; d += 5) {
      await a.move(x - d, y);
      await b.move(x + d, y);
      await frame();
    }
    await a.end();
    await b.end();
    await frame();
  }
}

async function launchPuppeteer(engine) {
  const puppeteer = require('puppeteer-core');
  const { browser: executablePath } = find(engine);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `kelda-${engine}-`));
  let browser;
  if (engine === 'chromium') {
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
    browser = await puppeteer.launch({ executablePath, headless: true, args });
  } else {
    // This machine has no sound output: Firefox's mock output stands in for
    // one, as Chromium's fake output does headless (with none at all, its
    // audio would never start).
    browser = await puppeteer.launch({ browser: 'firefox', executablePath, headless: true, userDataDir: profile,
                                       extraPrefsFirefox: { 'media.cubeb.force_mock_context': true } });
  }
  return {
    name: engine,
    raw: browser,
    // The processes whose trees are the browser, for figures of its cost.
    pids: () => [browser.process().pid],
    async newPage() { return new PuppeteerPage(engine, await browser.newPage()); },
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// ---------------------------------------------------------------------------
// WebKitGTK, through WebKitWebDriver. Its driver has no way to run a script
// before a page's own, so the harness's server writes one small script into
// every HTML document it serves, as the first thing in its head, which runs
// the scripts that the window's name carries; the page sets the name before
// it navigates, and the name stays through reloads and through a document
// that the service worker kept (a page from disk gets a copy of its file that
// carries them itself). Console errors and page errors are recorded by such
// a script too, and read back from the document; what only the browser
// reports (a failed fetch) is not seen.

const CARRIED = 'kelda-preload:';
const PRELOAD = '<script>(function () { var n = window.name;\n' +
                `  if (n.slice(0, ${CARRIED.length}) === '${CARRIED}') (0, eval)(n.slice(${CARRIED.length})); })();</script>`;

function recorder() {
  globalThis.keldaProblems = [];
  // The page's fetches in the order it asked for them (see leave()).
  globalThis.keldaFetched = [];
  const fetch = globalThis.fetch;
  globalThis.fetch = function (input, ...rest) {
    globalThis.keldaFetched.push(new URL(input && input.url || input, location.href).href);
    return fetch.call(this, input, ...rest);
  };
  // The pointer events that came, for the harness to wait on its input.
  globalThis.keldaPointer = { move: 0, button: 0, at: [NaN, NaN] };
  for (const type of ['pointermove', 'pointerdown', 'pointerup']) {
    addEventListener(type, (e) => {
      ++globalThis.keldaPointer[e.button === -1 ? 'move' : 'button'];
      globalThis.keldaPointer.at = [e.clientX, e.clientY];
    }, true);
  }
  const error = console.error;
  console.error = function (...args) {
    globalThis.keldaProblems.push(`console error: ${args.map(String).join(' ')}`);
    return error.apply(this, args);
  };
  addEventListener('error', (e) => { if (e.error || e.message) globalThis.keldaProblems.push(`page error: ${e.message}`); });
  addEventListener('unhandledrejection', (e) => globalThis.keldaProblems.push(`page error: ${e.reason && e.reason.message || e.reason}`));
}

function carried(scripts) { return scripts.map((s) => `(function () {\n${s}\n})();`).join('\n'); }

function injectScripts(html, script) {
  const text = html.toString('utf8'), head = text.search(/<head[^>]*>/i);
  if (head < 0) return Buffer.from(script + text);
  const end = head + text.slice(head).indexOf('>') + 1;
  return Buffer.from(text.slice(0, end) + script + text.slice(end));
}

// What the harness's server does to a document for the webkit engine.
function injectPreloads(html) { return injectScripts(html, PRELOAD); }

const KEYS = {
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', Enter: '\uE007',
  Space: ' ', Tab: '\uE004', Escape: '\uE00C', Backspace: '\uE003', PageUp: '\uE00E', PageDown: '\uE00F',
  End: '\uE010', Home: '\uE011', Control: '\uE009', Alt: '\uE00A', Shift: '\uE008', Meta: '\uE03D',
  Slash: '/', Minus: '-', Equal: '=', Comma: ',', Period: '.',
};
for (let i = 1; i <= 12; ++i) KEYS[`F${i}`] = String.fromCharCode(0xE031 + i - 1);
function webdriverKey(name) {
  if (KEYS[name]) return KEYS[name];
  let m = name.match(/^Key([A-Z])$/);
  if (m) return m[1].toLowerCase();
  m = name.match(/^Digit([0-9])$/);
  if (m) return m[1];
  if (name.length === 1) return name;
  throw new Error(`no WebDriver key for "${name}"`);
}
const X_BUTTONS = { left: '1', middle: '2', right: '3' };

class WebKitPage {
  constructor(session, handle) {
    this.engine = 'webkit';
    this.session = session;
    this.handle = handle;
    this.scripts = [`(${recorder})()`];
    this.problems = [];
    this.allowed = [];
    this.earlier = [];  // what documents before this one asked for
    this.url = null;
    this.at = null;
    const d = () => session.driver;
    const act = async (build) => { await this.use(); await build(d().actions({ async: true })).perform(); };
    // The mouse through X (xdotool on the test's own Xvfb): the driver lets
    // go of the left button only, a right or middle button it keeps held
    // for good. Each step waits until the page has seen it.
    this.mouse = {
      move: async (x, y) => {
        const to = await this.screenPlace(x, y);
        if (this.at && to.x === this.at.x && to.y === this.at.y) return;
        await this.pointer(['mousemove', String(to.x), String(to.y)], 'move', [x, y]);
        this.at = to;
      },
      down: ({ button = 'left' } = {}) => this.pointer(['mousedown', X_BUTTONS[button]], 'button'),
      up: ({ button = 'left' } = {}) => this.pointer(['mouseup', X_BUTTONS[button]], 'button'),
      click: async (x, y, { button = 'left' } = {}) => {
        await this.mouse.move(x, y);
        await this.mouse.down({ button });
        await this.mouse.up({ button });
      },
    };
    this.keyboard = {
      down: (key) => act((a) => a.keyDown(webdriverKey(key))),
      up: (key) => act((a) => a.keyUp(webdriverKey(key))),
      press: (key) => act((a) => a.keyDown(webdriverKey(key)).keyUp(webdriverKey(key))),
    };
    this.touchscreen = {
      tap: () => { throw new Error('WebKitGTK\'s driver makes a touch into mouse events here: no touch in webkit'); },
    };
  }
  get raw() { return this.session.driver; }
  // A viewport position in CSS pixels as a place on the X screen.
  async screenPlace(x, y) {
    const o = await this.evaluate(() => [screenX, screenY, outerWidth - innerWidth, outerHeight - innerHeight]);
    const s = this.session.scale;
    return { x: Math.floor((o[0] + o[2] + x) * s), y: Math.floor((o[1] + o[3] + y) * s) };
  }
  // One xdotool step, then until the page has counted the pointer event it
  // gives (for a move, one at the place moved to: WebKit also sends moves of
  // its own where the pointer already is, when the page under it changes).
  async pointer(args, kind, place) {
    await this.use();
    const before = await this.evaluate((k) => (globalThis.keldaPointer ? globalThis.keldaPointer[k] : -1), kind);
    await this.session.xdotool(args);
    if (before < 0) return sleep(100);  // a page that the harness did not open counts nothing
    const near = 1.01;  // client places are whole CSS pixels here
    await pollFor(this, (k, n, at, d) => globalThis.keldaPointer[k] > n &&
                    (!at || (Math.abs(globalThis.keldaPointer.at[0] - at[0]) <= d && Math.abs(globalThis.keldaPointer.at[1] - at[1]) <= d)),
                  { timeout: 5000, polling: 10 }, [kind, before, place || null, near])
      .catch(() => { throw new Error(`webkit: the page never saw xdotool ${args.join(' ')}`); });
  }
  async use() {
    if (this.session.current !== this.handle) {
      await this.session.driver.switchTo().window(this.handle);
      this.session.current = this.handle;
    }
  }
  async evaluate(fn, ...args) {
    await this.use();
    const body = typeof fn === 'function' ? `(${fn})` : `(function () { return (${fn}); })`;
    // The page keeps its last answer: now and then WebKit's driver loses one
    // on its way ("Could not parse script result"), and it is read again
    // rather than the script run twice.
    const id = this.questions = (this.questions || 0) + 1;
    const r = await this.session.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const answer = (a) => { globalThis.keldaLastAnswer = { id: ${id}, a }; done(a); };
       Promise.resolve().then(() => ${body}.apply(null, ${JSON.stringify(args)}))
         .then((v) => answer({ value: v === undefined ? null : v }), (e) => answer({ error: String(e && (e.message + ' ' + e.stack) || e) }));`)
      .catch(async (e) => {
        if (!/Could not parse script result/.test(e.message)) throw e;
        const kept = await this.session.driver.executeScript(
          `const k = globalThis.keldaLastAnswer; return k && k.id === ${id} ? k.a : null;`).catch(() => null);
        if (!kept) throw e;
        return kept;
      });
    if (r && r.error) throw new Error(`in the page: ${r.error} (in ${String(fn).slice(0, 200)})`);
    return r ? r.value : undefined;
  }
  waitForFunction(fn, options = {}, ...args) { return pollFor(this, fn, options, args); }
  addScript(source) { this.scripts.push(String(source)); }
  // Keeps what the document asked for and the problems it recorded.
  async leave() {
    try {
      // WebKit lists a resource as it ends: in the order asked for, by
      // start, and where two started within a millisecond, as the page
      // fetched them.
      const seen = await this.evaluate(() => {
        const fetched = globalThis.keldaFetched || [];
        const asked = performance.getEntriesByType('resource')
          .map((e, i) => ({ name: e.name, start: e.startTime, i, fetch: fetched.indexOf(e.name) }))
          .sort((a, b) => a.start - b.start || (a.fetch >= 0 && b.fetch >= 0 ? a.fetch - b.fetch : a.i - b.i));
        return { urls: [location.href, ...asked.map((e) => e.name)], problems: (globalThis.keldaProblems || []).splice(0) };
      });
      if (!/^about:/.test(seen.urls[0])) this.earlier.push(...seen.urls);
      this.problems.push(...seen.problems);
    } catch (_) { /* a document that is gone tells nothing more */ }
  }
  async requested() {
    const before = this.earlier.length;
    await this.leave();
    const all = this.earlier.slice();
    this.earlier.length = before;
    return all.map((u) => (this.copy && u === this.copy.url ? this.copy.of : u));
  }
  async readProblems() { await this.leave(); return this.problems; }
  async goto(url) {
    await this.use();
    await this.leave();
    const d = this.session.driver;
    if (/^https?:/.test(url)) {
      // The window's name first, on the server's own origin, where it stays
      // across the navigations that follow.
      await d.get(new URL('/kelda-test-blank', url).href);
      await d.executeScript('window.name = arguments[0];', CARRIED + carried(this.scripts));
      await d.get(url);
    } else if (/^file:/.test(url) && this.scripts.length) {
      const file = require('url').fileURLToPath(url);
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelda-webkit-file-'));
      const copy = path.join(dir, path.basename(file));
      fs.writeFileSync(copy, injectScripts(fs.readFileSync(file), `<script>${carried(this.scripts).replace(/<\/script/gi, '<\\/script')}</script>`));
      this.copy = { url: require('url').pathToFileURL(copy).href, of: url, dir };
      await d.get(this.copy.url);
    } else {
      await d.get(url);
    }
    this.url = url;
  }
  async reload() { await this.use(); await this.leave(); await this.session.driver.navigate().refresh(); }
  async navigation(action, timeout) { await this.leave(); return navigation(this, action, timeout); }
  async close() {
    await this.leave();
    if (this.copy) fs.rmSync(this.copy.dir, { recursive: true, force: true });
    await this.session.release(this);
  }
  // MiniBrowser opens each page in a window of its own, all of them shown:
  // the others are minimized (hidden to their pages, as a tab in the
  // background), this one shown again at its size.
  async bringToFront() {
    const d = this.session.driver;
    for (const other of this.session.pages) {
      if (other === this || other.minimized) continue;
      await other.use();
      await d.manage().window().minimize();
      other.minimized = true;
    }
    await this.use();
    if (this.minimized) {
      await d.manage().window().setRect(this.rect);
      this.minimized = false;
    }
  }
  async setViewport({ width, height, deviceScaleFactor = 1 }) {
    if (deviceScaleFactor !== this.session.scale) {
      throw new Error(`webkit: this page draws at ${this.session.scale} device pixels per CSS pixel, fixed when its ` +
                      `browser started: open another page at ${deviceScaleFactor}`);
    }
    await this.use();
    const d = this.session.driver;
    for (let i = 0; i < 3; ++i) {
      const [iw, ih, ow, oh] = await d.executeScript('return [innerWidth, innerHeight, outerWidth, outerHeight];');
      this.rect = { width: width + ow - iw, height: height + oh - ih };  // the window's size for it
      if (iw === width && ih === height) return;
      await d.manage().window().setRect(this.rect);
      await sleep(50);
    }
    const [iw, ih] = await d.executeScript('return [innerWidth, innerHeight];');
    if (iw !== width || ih !== height) {
      throw Object.assign(new Error(`webkit: the viewport is ${iw} x ${ih}, not ${width} x ${height}, ` +
                                    'the least that MiniBrowser\'s window comes to'), { cannot: true });
    }
  }
  async click(selector) {
    await this.use();
    await (await this.session.driver.findElement({ css: selector })).click();
  }
  async focused() {
    await this.use();
    const e = await this.session.driver.switchTo().activeElement();
    return { role: await e.getAriaRole(), name: await e.getAccessibleName() };
  }
  async screenshot() { await this.use(); return readPng(Buffer.from(await this.session.driver.takeScreenshot(), 'base64')); }
  async offline() { return false; }
  async pinch() { throw new Error('no touch in webkit'); }
}

// The driver's and Xvfb's process groups (the driver's holds the browser
// and its web processes), ended with the test however it ends.
const groups = new Set();
process.on('exit', () => { for (const pid of groups) { try { process.kill(-pid, 'SIGKILL'); } catch (_) { /* gone */ } } });
function spawnGroup(program, args, options) {
  const child = spawn(program, args, { ...options, detached: true });
  groups.add(child.pid);
  child.on('exit', () => groups.delete(child.pid));
  child.stop = () => { try { process.kill(-child.pid, 'SIGKILL'); } catch (_) { /* gone */ } };
  return child;
}

// A free port on 127.0.0.1 for a driver.
function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

// Xvfb on a display that it picks itself.
function startXvfb(xvfb) {
  return new Promise((resolve, reject) => {
    const x = spawnGroup(xvfb, ['-displayfd', '3', '-screen', '0', '3200x2400x24', '-nolisten', 'tcp', '-noreset'],
                    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let out = '';
    x.stdio[3].on('data', (b) => {
      out += b;
      if (out.includes('\n')) resolve({ display: `:${out.trim()}`, stop: () => x.stop() });
    });
    x.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it gave a display`)));
  });
}

// One MiniBrowser at one density: a driver process and its session.
async function startSession(programs, display, scale) {
  const { WebDriver, Capabilities } = require('selenium-webdriver');
  const http = require('selenium-webdriver/http');
  const env = { ...process.env, DISPLAY: display, GDK_SCALE: String(scale), GDK_DPI_SCALE: '1' };
  delete env.WAYLAND_DISPLAY;
  for (let attempt = 0; ; ++attempt) {
    const port = await freePort();
    const driver = spawnGroup(programs.driver, [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let said = '';
    driver.stderr.on('data', (b) => { said += b; });
    const gone = new Promise((resolve) => driver.on('exit', () => resolve(true)));
    try {
      const caps = new Capabilities({ 'webkitgtk:browserOptions': { binary: programs.browser, args: ['--automation'] } });
      const executor = new http.Executor(new http.HttpClient(`http://127.0.0.1:${port}`));
      const listening = () => new Promise((resolve) => {
        const c = net.connect(port, '127.0.0.1', () => { c.destroy(); resolve(true); });
        c.on('error', () => resolve(false));
      });
      for (let i = 0; !(await listening()); ++i) {
        if (i > 200 || await Promise.race([gone, sleep(25)])) throw new Error(`WebKitWebDriver did not start: ${said.trim()}`);
      }
      const session = WebDriver.createSession(executor, caps);
      await session.getSession();
      await session.manage().setTimeouts({ script: 60000, pageLoad: 30000 });
      return { driver: session, process: driver, scale };
    } catch (e) {
      driver.stop();
      if (attempt >= 2) throw e;
    }
  }
}

async function launchWebKit() {
  const programs = find('webkit');
  const sessions = new Map();  // density -> { driver, process, free: [handles], current }
  // Each density has a browser, and an X screen, of its own: the mouse
  // comes through X to the window on top.
  const session = async (scale) => {
    if (!sessions.has(scale)) {
      const x = await startXvfb(programs.xvfb);
      const s = await startSession(programs, x.display, scale);
      s.x = x;
      s.free = [await s.driver.getWindowHandle()];
      s.xdotool = (args) => new Promise((resolve, reject) => {
        const run = spawn(programs.xdotool, args, { env: { ...process.env, DISPLAY: x.display }, stdio: 'ignore' });
        run.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`xdotool ${args.join(' ')} failed (${code})`))));
      });
      s.current = s.free[0];
      s.open = 0;
      s.pages = new Set();
      s.release = async (page) => {
        s.pages.delete(page);
        await page.use();
        --s.open;
        if (s.open === 0 || (await s.driver.getAllWindowHandles()).length === 1) {
          await s.driver.get('about:blank');
          s.free.push(page.handle);
        } else {
          await s.driver.close();
          s.current = null;
        }
      };
      sessions.set(scale, s);
    }
    return sessions.get(scale);
  };
  return {
    name: 'webkit',
    raw: null,
    pids: () => [...sessions.values()].map((s) => s.process.pid),
    async newPage({ deviceScaleFactor = 1 } = {}) {
      if (!Number.isInteger(deviceScaleFactor)) {
        throw new Error(`webkit: GTK draws at whole device pixels per CSS pixel only, not at ${deviceScaleFactor}`);
      }
      const s = await session(deviceScaleFactor);
      let handle = s.free.pop();
      if (!handle) {
        await s.driver.switchTo().newWindow('tab');
        handle = await s.driver.getWindowHandle();
        s.current = handle;
      }
      ++s.open;
      const page = new WebKitPage(s, handle);
      s.pages.add(page);
      return page;
    },
    async close() {
      for (const s of sessions.values()) {
        await s.driver.quit().catch(() => {});
        s.process.stop();
        s.x.stop();
      }
    },
  };
}

// What each engine can do, for the tests that depend on it.
const CAN = {
  chromium: { fractionalDensity: true, densityChange: true },
  firefox: { fractionalDensity: true, densityChange: true },
  webkit: { fractionalDensity: false, densityChange: false },  // GTK's scale, whole and fixed at its start
};

async function launchEngine(engine) {
  if (!ENGINES.includes(engine)) throw new Error(`no engine "${engine}": the engines are ${ENGINES.join(', ')}`);
  const browser = engine === 'webkit' ? await launchWebKit() : await launchPuppeteer(engine);
  browser.can = CAN[engine];
  return browser;
}

module.exports = { ENGINES, launchEngine, find, injectPreloads };
