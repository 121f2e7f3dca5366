// The page as the screen shows it, in device pixels: a screenshot of the
// viewport decoded to RGB bytes, and the composer's picture enlarged to a
// factor, for comparing the two pixel for pixel.
'use strict';
const zlib = require('zlib');

// An 8-bit RGB or RGBA PNG without interlacing, as Chromium writes its
// screenshots, as RGB bytes.
function decodePng(png) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace) throw new Error('a PNG of a kind not read here');
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data)), stride = width * channels;
  const rows = Buffer.alloc(stride * height), rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride), up = y ? rows.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0, b = up ? up[i] : 0, c = up && i >= channels ? up[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 0xFF;
    }
    for (let x = 0; x < width; ++x) out.copy(rgb, 3 * (y * width + x), x * channels, x * channels + 3);
  }
  return { width, height, rgb };
}

// The viewport's device pixels: {width, height, rgb}.
async function screenPixels(page) {
  return decodePng(Buffer.from(await page.screenshot({ type: 'png', captureBeyondViewport: false })));
}

// The area (x, y, w, h) of a picture.
function crop({ width, height, rgb }, x, y, w, h) {
  if (x < 0 || y < 0 || x + w > width || y + h > height)
    throw new Error(`the area ${w} x ${h} at (${x}, ${y}) is not inside the ${width} x ${height} picture`);
  const out = Buffer.alloc(w * h * 3);
  for (let r = 0; r < h; ++r) rgb.copy(out, r * w * 3, ((y + r) * width + x) * 3, ((y + r) * width + x + w) * 3);
  return { width: w, height: h, rgb: out };
}

// A picture enlarged n times, each pixel an n x n square.
function enlarge({ width, height, rgb }, n) {
  if (n === 1) return { width, height, rgb };
  const out = Buffer.alloc(width * height * n * n * 3);
  for (let y = 0; y < height * n; ++y)
    for (let x = 0; x < width * n; ++x) {
      const from = 3 * (Math.floor(y / n) * width + Math.floor(x / n));
      rgb.copy(out, 3 * (y * width * n + x), from, from + 3);
    }
  return { width: width * n, height: height * n, rgb: out };
}

// Where the canvas lies in device pixels, as the page placed it.
function canvasPlace(page) {
  return page.evaluate(() => {
    const r = document.getElementById('kelda').getBoundingClientRect(), d = devicePixelRatio;
    return { x: r.left * d, y: r.top * d, w: r.width * d, h: r.height * d, dpr: d };
  });
}

module.exports = { screenPixels, crop, enlarge, canvasPlace };
