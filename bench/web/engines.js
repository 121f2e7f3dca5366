// The web edition's figures in each browser engine that the tests run in
// (tests/web/lib/engines.js; KELDA_BROWSERS narrows the list), each against
// the floor pages in the same engine: the first frame after navigation by
// the page's own marks (first_frame.js: the start-up picture shown against
// a floor page of one PNG of the same bytes, the module's first canvas frame
// shown against the floor page's put; each visit on an origin of its own, so
// that nothing is kept from the one before; the three visits of a round
// interleaved, the ratios taken round by round), and the CPU time of the browser's whole process tree per
// second of wall time while a game plays, against the plain page that puts a
// small picture every 50 ms. Writes one key=value line per engine, as
// bench/table.py reads them.
//
//   node bench/web/engines.js SITE_DIR FLOOR_DIR OUT_FILE
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve, at, SPOTS, ENGINES } = require('../../tests/web/lib/harness');
const { launchEngine, injectPreloads } = require('../../tests/web/lib/engines');
const { MARKS, firstFrames, medianRatio } = require('./first_frame');

const [site, floorDir, outFile] = process.argv.slice(2);
const RUNS = Number(process.env.BENCH_FIRST_RUNS || 21);
const WINDOW_S = Number(process.env.BENCH_WEB_SECONDS || 10);
const TICK = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (v) => { const s = v.slice().sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
const say = (text) => process.stderr.write(`bench (engines): ${text}\n`);

// Seconds of CPU that the processes under `roots` have used, the roots too.
function cpuSeconds(roots) {
  const parent = new Map(), used = new Map();
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(pid), Number(f[1]));
      used.set(Number(pid), (Number(f[11]) + Number(f[12])) / TICK);
    } catch (_) { /* ended meanwhile */ }
  }
  const inside = (pid) => {
    for (let p = pid; p > 1; p = parent.get(p)) if (roots.includes(p)) return true;
    return false;
  };
  let sum = 0;
  for (const [pid, s] of used) if (inside(pid)) sum += s;
  return sum;
}

async function busy(browser) {
  const a = cpuSeconds(browser.pids()), t0 = Date.now();
  await sleep(WINDOW_S * 1000);
  return 100 * (cpuSeconds(browser.pids()) - a) / ((Date.now() - t0) / 1000);
}

async function page(browser, url, script) {
  const p = await browser.newPage();
  await p.setViewport({ width: 600, height: 400 });
  if (script) await p.addScript(script);
  await p.goto(url);
  return p;
}

// The pages' documents as WebKit's driver needs them to run a script before
// the page's own (tests/web/lib/engines.js); the others take them as they are.
function documents(engine, root) {
  if (engine !== 'webkit') return {};
  const files = {};
  for (const name of ['index.html', 'floor/floor.html', 'floor/floor-picture.html'])
    files[name] = injectPreloads(fs.readFileSync(path.join(root, name)));
  return files;
}

async function firstFrame(browser, root, file, want) {
  const server = await serve(root, documents(browser.name, root));  // a new port: an origin with nothing kept
  const p = await page(browser, server.url + file, MARKS);
  const m = await firstFrames(p, want);
  await p.close();
  await server.close();
  return m;
}

async function measure(engine, root) {
  const browser = await launchEngine(engine);
  try {
    say(`${engine}: first frame, ${RUNS} rounds of the game and the two floor pages, interleaved`);
    const picture = [], canvas = [];
    await firstFrame(browser, root, '', ['picture', 'put']);  // the engine's own first start
    for (let i = 0; i < RUNS; ++i) {
      const game = await firstFrame(browser, root, '', ['picture', 'put']);
      const floorPut = await firstFrame(browser, root, 'floor/floor.html', ['put']);
      const floorPicture = await firstFrame(browser, root, 'floor/floor-picture.html', ['picture']);
      picture.push({ game: game.pictureShown, floor: floorPicture.pictureShown });
      canvas.push({ game: game.putShown, floor: floorPut.putShown });
    }
    const med = (rounds, k) => median(rounds.map((r) => r[k])).toFixed(2);
    say(`${engine}: CPU while playing and on the plain page, ${WINDOW_S} s each`);
    const server = await serve(root);
    const p = await page(browser, server.url);
    await p.waitForFunction(() => !document.getElementById('kelda').hidden, { timeout: 20000 });
    const g = await at(p, ...SPOTS.GAME);
    await p.mouse.click(g.x, g.y);
    await sleep(1000);
    const playing = await busy(browser);
    const playingStill = await p.evaluate(() => globalThis.KeldaPage && !KeldaPage.over);
    await p.close();
    const plainPage = await page(browser, `${server.url}floor/plain.html`);
    await sleep(1000);
    const plain = await busy(browser);
    await plainPage.close();
    await server.close();
    return `engine=${engine} picture_ms=${med(picture, 'game')} floor_picture_ms=${med(picture, 'floor')} ` +
           `picture_ratio=${medianRatio(picture).toFixed(3)} canvas_ms=${med(canvas, 'game')} ` +
           `floor_canvas_ms=${med(canvas, 'floor')} canvas_ratio=${medianRatio(canvas).toFixed(3)} runs=${RUNS} ` +
           `playing_cpu_pct=${playing.toFixed(2)} plain_cpu_pct=${plain.toFixed(2)} window_s=${WINDOW_S} ` +
           `still_playing=${playingStill ? 1 : 0}`;
  } finally {
    await browser.close();
  }
}

async function main() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'kelda-bench-engines-'));
  fs.cpSync(site, root, { recursive: true });
  fs.cpSync(floorDir, path.join(root, 'floor'), { recursive: true });
  const list = (process.env.KELDA_BROWSERS || ENGINES.join(',')).split(/[ ,]+/).filter(Boolean);
  // Each engine's line as soon as it has one: an engine that fails costs only its own.
  fs.writeFileSync(outFile, '');
  let failed = 0;
  try {
    for (const engine of list) {
      try {
        fs.appendFileSync(outFile, await measure(engine, root) + '\n');
      } catch (e) {
        ++failed;
        say(`${engine} failed: ${e.stack || e}`);
      }
    }
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
  if (failed) process.exit(1);
}

main().catch((e) => { console.error(e); process.exit(1); });
