// A picture set drawn for twice the size, beside the page: a page at factor
// 1 does not fetch it; at factor 2 the page fetches it, tells the loop of the new factor, and the
// canvas holds the frame composed with it; back at factor 1 the page draws
// the 1:1 pictures again. The set here is the 1:1 set enlarged (a bitmap may
// stand in for a PNG: pictures are read by their first bytes), so the frame
// at factor 2 must be the composer's start-up picture enlarged.
'use strict';
const fs = require('fs');
const path = require('path');
const { run, clock } = require('./lib/harness');

const ASSETS = path.join(__dirname, '../../assets');

function writeBmp({ width, height, rgb }) {
  const stride = (width * 3 + 3) & ~3, b = Buffer.alloc(54 + stride * height);
  b.write('BM', 0);
  b.writeUInt32LE(b.length, 2);
  b.writeUInt32LE(54, 10);
  b.writeUInt32LE(40, 14);
  b.writeInt32LE(width, 18);
  b.writeInt32LE(height, 22);
  b.writeUInt16LE(1, 26);
  b.writeUInt16LE(24, 28);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = 54 + stride * (height - 1 - y) + 3 * x, o = 3 * (y * width + x);
      b[i] = rgb[o + 2];
      b[i + 1] = rgb[o + 1];
      b[i + 2] = rgb[o];
    }
  }
  return b;
}

function twice({ width, height, rgb }) {
  const out = Buffer.alloc(width * height * 12);
  for (let y = 0; y < 2 * height; ++y)
    for (let x = 0; x < 2 * width; ++x) rgb.copy(out, 3 * (y * 2 * width + x), 3 * ((y >> 1) * width + (x >> 1)), 3 * ((y >> 1) * width + (x >> 1)) + 3);
  return { width: 2 * width, height: 2 * height, rgb: out };
}

run(async (t) => {
  const files = {}, names = [];
  const pictures = fs.readFileSync(path.join(ASSETS, 'window.txt'), 'utf8').split('\n')
    .filter((l) => /^picture\s/.test(l)).map((l) => l.trim().split(/\s+/).pop());
  for (const file of new Set(pictures)) {
    const name = `pictures@2x/${file.replace(/\.bmp$/, '.png')}`;
    files[name] = writeBmp(twice(t.readBmp(path.join(ASSETS, 'pictures', file))));
    names.push(name);
  }
  files['glyphs@2x.png'] = writeBmp(twice(t.readBmp(path.join(ASSETS, 'glyphs.bmp'))));
  files['glyphs@2x.txt'] = fs.readFileSync(path.join(ASSETS, 'glyphs.txt'), 'utf8').split('\n')
    .map((l) => (l.startsWith('#') ? l : l.split(' ').map((w, i) =>
      // Every length doubles; a glyph line's third word is its character.
      (/^-?\d+$/.test(w) && !(l.startsWith('glyph ') && i === 2) ? String(2 * Number(w)) : w)).join(' ')))
    .join('\n');
  names.push('glyphs@2x.txt', 'glyphs@2x.png');
  // The page's list of sets, as a build from assets that hold this one alone writes it.
  const listed = fs.readFileSync(path.join(t.site, 'index.html'), 'utf8')
    .replace(/sets = \{[^;]*\};/, () => `sets = ${JSON.stringify({ 2: names })};`);
  files['index.html'] = Buffer.from(listed);
  const server = await t.serve(t.site, files);
  const withSet = undefined;

  const start = t.reference([]);
  const small = await t.open(t.browser, server.url, { before: withSet });
  await clock.idle(small);
  await new Promise((resolve) => setTimeout(resolve, 300));
  t.check(!server.requests.some((r) => r.includes('@2x')), 'a page at factor 1 fetched the set for factor 2');
  t.same(await t.canvasRgb(small), start.end, 'the start-up picture at factor 1 with a set for factor 2 beside it');
  await t.clean(small, 'a page at factor 1');
  await small.close();

  const page = await t.open(t.browser, server.url, { viewport: { width: 1000, height: 700 }, before: withSet });
  await page.waitForFunction(() => document.getElementById('kelda').width === 746, { timeout: 20000 })
    .catch(() => t.check(false, 'at factor 2 the canvas never took the set drawn for it'));
  await clock.idle(page);
  t.same(await t.canvasRgb(page), twice(start.end), 'the start-up picture with the set for factor 2');
  t.same(await t.canvasShot(page), twice(start.end), 'the start-up picture with the set for factor 2, on screen');
  t.check(names.every((n) => server.requests.includes(n)), 'the page did not fetch the whole set');
  const css = await page.evaluate(() => document.getElementById('kelda').style.width);
  t.check(css === '746px', `at factor 2 the picture is ${css} wide`);

  await page.setViewport({ width: 600, height: 400 });
  await page.waitForFunction(() => document.getElementById('kelda').width === 373, { timeout: 20000 })
    .catch(() => t.check(false, 'back at factor 1 the canvas kept the set for factor 2'));
  await clock.idle(page);
  t.same(await t.canvasRgb(page), start.end, 'the start-up picture back at factor 1');
  await t.clean(page, 'the picture sets');
  await server.close();
});
