// The web edition's figures, in Debian's Chromium (puppeteer-core of the
// tests): page weight (the cues counted: the first frame waits for them),
// the first frame after navigation by the page's own marks (first_frame.js),
// the start-up picture against a floor page of one PNG of the same bytes and
// the module's first canvas frame against the floor page's put (first visits
// in fresh contexts, the three interleaved, ratios taken round by round);
// a visit that the service worker serves from its cache and kelda.html
// opened from disk; the time until a
// click on GAME sent as early as possible is handled, script and layout time (Chromium's own task metrics) while waiting, paused
// and playing against the plain page, key press to canvas update within
// the key's own task, and each cue from its AudioBufferSourceNode.start to
// its sound out (the wait for the context to run, and the latency it reports). Writes key=value lines, as bench/table.py reads them.
//
//   node bench/web/measure.js SITE_DIR FLOOR_DIR OUT_FILE
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve, launch, at, SPOTS } = require('../../tests/web/lib/harness');
const { builtWorker, untilKept } = require('../../tests/web/lib/keeping');
const { MARKS, firstFrames, medianRatio } = require('./first_frame');

const [site, floorDir, outFile] = process.argv.slice(2);
const RUNS = Number(process.env.BENCH_WEB_RUNS || 15);
const FIRST_RUNS = Number(process.env.BENCH_FIRST_RUNS || 21);
const WINDOW_S = Number(process.env.BENCH_WEB_SECONDS || 10);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (v) => { const s = v.slice().sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const say = (text) => process.stderr.write(`bench (web): ${text}\n`);

// In `where` (a browser context): a fresh one for a first visit. The marks
// that `want` names, in ms after navigation.
async function marked(where, url, want) {
  const page = await where.newPage();
  await page.setViewport({ width: 600, height: 400 });
  await page.evaluateOnNewDocument(MARKS);
  await page.goto(url);
  const m = await firstFrames(page, want);
  await page.close();
  return m;
}

async function firstVisit(browser, url, want) {
  const context = await browser.createBrowserContext();
  try { return await marked(context, url, want); } finally { await context.close(); }
}

// Visits served by the service worker: one visit to let it keep the files,
// then `runs` more.
async function keptVisits(browser, url, runs) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(url);
    const worker = builtWorker(site);
    await untilKept(page, worker.version, worker.files);
    await page.close();
    const out = [];
    for (let i = 0; i < runs; ++i) out.push((await marked(context, url, ['picture'])).pictureShown);
    return out;
  } finally { await context.close(); }
}

// A first visit with a click on GAME sent as soon as the page can take it
// (a picture is up: the start-up picture, or the canvas): when, after
// navigation, the click was sent and the press handled (the first put of
// the canvas after the page had it).
async function earlyClick(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 600, height: 400 });
    await page.evaluateOnNewDocument(() => {
      globalThis.keldaClick = { pressed: -1, handled: -1 };
      window.addEventListener('pointerdown', () => { globalThis.keldaClick.pressed = performance.now(); }, true);
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        const result = put.apply(this, args);
        const c = globalThis.keldaClick;
        if (c.pressed >= 0 && c.handled < 0) c.handled = performance.now();
        return result;
      };
    });
    const loading = page.goto(url);
    await page.waitForFunction(() => {
      const c = document.getElementById('kelda'), s = document.getElementById('kelda-start');
      return (c && !c.hidden) || (s && !s.hidden && s.complete);
    }, { polling: 1 });
    await clickGame(page, 'kelda-start');
    await page.waitForFunction(() => globalThis.keldaClick.handled >= 0);
    await loading;
    return await page.evaluate(() => globalThis.keldaClick);
  } finally { await context.close(); }
}

async function clickGame(page, early) {
  // Where the start-up picture is still up, on it: it lies where the canvas will.
  const onEarly = early && await page.evaluate((id) => !!document.getElementById(id), early);
  const game = onEarly ? await page.evaluate((id, x, y) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return { x: r.left + (x + 0.5) * r.width / 373, y: r.top + (y + 0.5) * r.height / 229 };
  }, early, ...SPOTS.GAME) : await at(page, ...SPOTS.GAME);
  await page.mouse.click(game.x, game.y);
}

// A scripted standard-mapping pad in place of the browser's, at rest; the
// page's reads of it counted.
function SCRIPTED_PAD() {
  const pad = globalThis.keldaScriptedPad = {
    index: 0, id: 'scripted pad', connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  globalThis.keldaPadReads = 0;
  navigator.getGamepads = () => { ++globalThis.keldaPadReads; return [pad]; };
}

// Script and layout seconds (and style) per second of wall time, over a window.
async function busy(page) {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  const read = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
    return { script: m.ScriptDuration, layout: m.LayoutDuration + m.RecalcStyleDuration, at: m.Timestamp };
  };
  const a = await read();
  await sleep(WINDOW_S * 1000);
  const b = await read();
  await cdp.detach();
  const wall = b.at - a.at;
  return { pct: 100 * ((b.script - a.script) + (b.layout - a.layout)) / wall, script_pct: 100 * (b.script - a.script) / wall };
}

async function main() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'kelda-bench-web-'));
  fs.cpSync(site, root, { recursive: true });
  fs.cpSync(floorDir, path.join(root, 'floor'), { recursive: true });
  const server = await serve(root);
  const chromium = await launch('chromium');
  const browser = chromium.raw;  // puppeteer's own, for its contexts and Chromium's task metrics
  const out = [];
  try {
    // The page as its first visit takes it: with the start-up picture that it shows while the module loads.
    // The cues too: the page fetches them at once, and the module's first frame waits for them.
    const weight = ['index.html', 'start-up.png', 'kelda.js', 'kelda.wasm', '1.wav', '2.wav'].map((f) => zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length);
    out.push(`page_gzip_bytes=${weight.reduce((a, b) => a + b, 0)} html=${weight[0]} start_up=${weight[1]} ` +
             `script=${weight[2]} module=${weight[3]} cue_bytes=${weight[4] + weight[5]}`);
    // Each picture set as the page fetches it (its pictures and its glyphs), and its case's file: the
    // files that the build lists in index.html, since a build folder used before may hold files of older sets.
    const build = /\bsets = (\{[^;]*\});/.exec(fs.readFileSync(path.join(site, 'index.html'), 'utf8'));
    if (!build) throw new Error('index.html does not list its picture sets');
    const sets = new Function(`return ${build[1]};`)();
    for (const scale of Object.keys(sets)) {
      const size = (f) => fs.statSync(path.join(site, f)).size;
      const bytes = sets[scale].reduce((a, f) => a + size(f), 0);
      const caseBytes = sets[scale].filter((f) => /\/case[-.]/.test(f)).reduce((a, f) => a + size(f), 0);
      out.push(`set=${scale} set_bytes=${bytes} case_bytes=${caseBytes}`);
    }
    out.push(`module_bytes=${fs.statSync(path.join(site, 'kelda.wasm')).size}`);

    say(`first frame after navigation, ${FIRST_RUNS} rounds of the game and the two floor pages, interleaved`);
    const picture = [], canvas = [], disk = [];
    const single = new URL(`file://${path.join(root, 'kelda.html')}`).href;
    for (let i = 0; i < FIRST_RUNS; ++i) {
      const game = await firstVisit(browser, server.url, ['picture', 'put']);
      const floorPut = await firstVisit(browser, `${server.url}floor/floor.html`, ['put']);
      const floorPicture = await firstVisit(browser, `${server.url}floor/floor-picture.html`, ['picture']);
      picture.push({ game: game.pictureShown, floor: floorPicture.pictureShown, gameAsked: game.pictureAsked,
                     floorAsked: floorPicture.pictureAsked, gameIn: game.pictureIn, floorIn: floorPicture.pictureIn, gameLoad: game.picture, floorLoad: floorPicture.picture });
      canvas.push({ game: game.putShown, floor: floorPut.putShown });
      disk.push((await firstVisit(browser, single, ['picture'])).pictureShown);
    }
    const med = (rounds, k) => median(rounds.map((r) => r[k])).toFixed(2);
    out.push(`picture_ms=${med(picture, 'game')} floor_picture_ms=${med(picture, 'floor')} ` +
             `picture_ratio=${medianRatio(picture).toFixed(3)} canvas_ms=${med(canvas, 'game')} ` +
             `floor_canvas_ms=${med(canvas, 'floor')} canvas_ratio=${medianRatio(canvas).toFixed(3)} first_runs=${FIRST_RUNS} ` +
             `picture_asked_ms=${med(picture, 'gameAsked')} floor_picture_asked_ms=${med(picture, 'floorAsked')} ` +
             `picture_in_ms=${med(picture, 'gameIn')} floor_picture_in_ms=${med(picture, 'floorIn')} ` +
             `picture_load_ms=${med(picture, 'gameLoad')} floor_picture_load_ms=${med(picture, 'floorLoad')}`);
    say(`a click on GAME sent as early as the page takes it, ${RUNS} first visits`);
    const clicks = [];
    for (let i = 0; i < RUNS; ++i) clicks.push(await earlyClick(browser, server.url));
    out.push(`click_handled_ms=${median(clicks.map((c) => c.handled)).toFixed(2)} ` +
             `click_sent_ms=${median(clicks.map((c) => c.pressed)).toFixed(2)} runs=${RUNS}`);
    const kept = await keptVisits(browser, server.url, RUNS);
    const singleBytes = fs.statSync(path.join(site, 'kelda.html')).size;
    out.push(`kept_ms=${median(kept).toFixed(2)} single_ms=${median(disk).toFixed(2)} single_bytes=${singleBytes}`);

    say(`script and layout time, ${WINDOW_S} s each: waiting, paused, playing, plain page`);
    const page = await browser.newPage();
    await page.setViewport({ width: 600, height: 400 });
    await page.goto(server.url);
    await page.waitForFunction(() => !document.getElementById('kelda').hidden);
    await sleep(1000);
    const waiting = await busy(page);
    await clickGame(page);
    await sleep(1000);
    await page.keyboard.press('KeyP');
    await sleep(500);
    const paused = await busy(page);
    await page.keyboard.press('KeyP');
    await sleep(500);
    const playing = await busy(page);
    const plainPage = await browser.newPage();
    await plainPage.goto(`${server.url}floor/plain.html`);
    await sleep(1000);
    const plain = await busy(plainPage);
    await plainPage.close();
    out.push(`waiting_pct=${waiting.pct.toFixed(4)} paused_pct=${paused.pct.toFixed(4)} playing_pct=${playing.pct.toFixed(4)} plain_pct=${plain.pct.toFixed(4)}`);
    await page.close();

    say(`the same with a pad connected (a scripted one, at rest), ${WINDOW_S} s each: waiting, playing`);
    const padded = await browser.newPage();
    await padded.setViewport({ width: 600, height: 400 });
    await padded.evaluateOnNewDocument(SCRIPTED_PAD);
    await padded.evaluateOnNewDocument(() => {
      const pad = globalThis.keldaScriptedPad;
      globalThis.keldaPlugPad = () => {
        const e = new Event('gamepadconnected');
        Object.defineProperty(e, 'gamepad', { value: pad });
        window.dispatchEvent(e);
      };
      globalThis.keldaPadButton = (b, down) => {
        pad.buttons[b] = { pressed: down, touched: down, value: down ? 1 : 0 };
        ++pad.timestamp;
      };
      // The next put on the canvas after a press: the press answered.
      globalThis.keldaAfterPut = null;
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        const result = put.apply(this, args);
        const after = globalThis.keldaAfterPut;
        globalThis.keldaAfterPut = null;
        if (after) after();
        return result;
      };
    });
    await padded.goto(server.url);
    await padded.waitForFunction(() => !document.getElementById('kelda').hidden);
    await sleep(500);  // the page listens for pads once its first frame is painted
    await padded.evaluate(() => globalThis.keldaPlugPad());
    await sleep(1000);
    const reads = () => padded.evaluate(() => globalThis.keldaPadReads);
    const readsBefore = await reads(), readFrom = Date.now();
    const padWaiting = await busy(padded);
    const readEvery = (Date.now() - readFrom) / ((await reads()) - readsBefore);
    // Start (button 9) while the game waits: before the first game, then
    // paused (P), at moments spread over the pads' reading; to the new game drawn.
    const starts = [];
    for (let i = 0; i < 12; ++i) {
      await sleep(300 + (i * 37) % 97);
      starts.push(await padded.evaluate(() => new Promise((resolve) => {
        const t0 = performance.now();
        globalThis.keldaAfterPut = () => resolve(performance.now() - t0);
        globalThis.keldaPadButton(9, true);
      })));
      await padded.evaluate(() => globalThis.keldaPadButton(9, false));
      await sleep(1500);  // the toss-in
      await padded.keyboard.press('KeyP');
    }
    await clickGame(padded);
    await sleep(1000);
    const padPlaying = await busy(padded);
    await padded.close();
    // The same pad read as often by a page that does nothing else: what
    // reading it costs the browser itself.
    const padFloor = await browser.newPage();
    await padFloor.evaluateOnNewDocument(SCRIPTED_PAD);
    await padFloor.goto(`${server.url}floor/pad-floor.html?every=${Math.round(readEvery)}`);
    await sleep(1000);
    const padFloorBusy = await busy(padFloor);
    await padFloor.close();
    out.push(`pad_waiting_pct=${padWaiting.pct.toFixed(4)} pad_playing_pct=${padPlaying.pct.toFixed(4)} ` +
             `pad_start_ms=${median(starts).toFixed(2)} pad_start_max_ms=${Math.max(...starts).toFixed(2)} pad_starts=${starts.length} ` +
             `pad_read_every_ms=${readEvery.toFixed(1)} pad_floor_pct=${padFloorBusy.pct.toFixed(4)}`);

    say('key press to canvas update, 60 presses while playing');
    const keys = await browser.newPage();
    await keys.setViewport({ width: 600, height: 400 });
    await keys.evaluateOnNewDocument(() => {
      // Before the page's own listeners: the press's moment, and whether the
      // canvas is drawn before the key's task ends.
      globalThis.keldaLatency = [];
      let pressed = -1;
      window.addEventListener('keydown', () => {
        pressed = performance.now();
        setTimeout(() => { if (pressed >= 0) globalThis.keldaLatency.push(null); pressed = -1; }, 0);
      }, true);
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        const result = put.apply(this, args);
        if (pressed >= 0) { globalThis.keldaLatency.push(performance.now() - pressed); pressed = -1; }
        return result;
      };
      // Each cue started: the wait for its context to run (a suspended one
      // resumes first) and the latency the context reports, in ms.
      globalThis.keldaCues = [];
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (...args) {
        const at = performance.now(), audio = this.context;
        const result = start.apply(this, args);
        const heard = () => globalThis.keldaCues.push({
          wait: performance.now() - at, base: 1000 * (audio.baseLatency || 0), output: 1000 * (audio.outputLatency || 0) });
        if (audio.state === 'running') heard();
        else {
          const running = () => {
            if (audio.state !== 'running') return;
            audio.removeEventListener('statechange', running);
            heard();
          };
          audio.addEventListener('statechange', running);
        }
        return result;
      };
    });
    await keys.goto(server.url);
    await keys.waitForFunction(() => !document.getElementById('kelda').hidden);
    await clickGame(keys);
    await sleep(1000);
    for (let i = 0; i < 60; ++i) {
      await keys.keyboard.press(i % 2 ? 'ArrowLeft' : 'ArrowRight');
      await sleep(100);
    }
    const latency = await keys.evaluate(() => globalThis.keldaLatency);
    const same = latency.filter((v) => v !== null);
    out.push(`key_median_ms=${median(same).toFixed(3)} key_max_ms=${Math.max(...same).toFixed(3)} presses=${latency.length} same_task=${same.length}`);
    const cues = await keys.evaluate(() => globalThis.keldaCues);
    if (cues.length) {
      const of = (k) => median(cues.map((c) => c[k])).toFixed(3);
      out.push(`cue_ms=${median(cues.map((c) => c.wait + c.base + c.output)).toFixed(3)} cue_resume_ms=${of('wait')} ` +
               `cue_base_ms=${of('base')} cue_output_ms=${of('output')} cues=${cues.length}`);
    }
    await keys.close();
  } finally {
    await chromium.close();
    await server.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
  fs.writeFileSync(outFile, out.join('\n') + '\n');
}

main().catch((e) => { console.error(e); process.exit(1); });
