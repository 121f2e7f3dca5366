// A folder served as a static web host serves it, over a slow link of its
// own: for the web edition's figures on a slow connection (slow_link.js).
//
// The host: HTTPS (a service worker needs a secure origin; the certificate is
// the caller's, made for the run), over HTTP/2 as hosts serve today, or over
// HTTP/1.1 alone (then the browser opens several connections, Chromium up to
// 6 to a host, and asks for one file at a time on each). Text, scripts, the
// module, the manifest and the like go gzipped (Content-Encoding, when the
// browser takes it; Vary), PNG and other compressed files as they are; each
// file with its type, an ETag and Last-Modified, and "Cache-Control: public,
// max-age=0, must-revalidate", as common static hosts send, so that a
// browser asks again each time and is answered "304 Not Modified" for a file
// that it has.
//
// The link: one line shared by every connection and stream, `bytesPerSecond`
// down (a token bucket: the answers' bytes, headers counted, go out in turns
// of one TCP segment from each answer under way, so parallel fetches share
// it evenly), and `rttMs` of round trip, modelled as:
//   - a new connection carries its first request only `setupTrips` round
//     trips after it opens: the TCP handshake, and TLS 1.3's one more;
//   - each request's answer starts one round trip after the request reaches
//     the server (the request going up, the first byte coming down); the rest
//     of the answer follows at the link's rate behind it.
// Left out: TCP's slow start and losses, the upload's own limit (requests are
// a few hundred bytes), HTTP/2's priorities (the streams share the line
// evenly) and the browser's CPU, which is this machine's.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const http2 = require('http2');
const https = require('https');
const path = require('path');
const zlib = require('zlib');

const SEGMENT = 1460;  // bytes of one TCP segment on an Ethernet path
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.svg': 'image/svg+xml', '.wav': 'audio/wav', '.ico': 'image/x-icon',
  '.png': 'image/png', '.jpg': 'image/jpeg', '.webp': 'image/webp',
};
// What a host compresses: everything but the formats that are compressed already.
const COMPRESSED = new Set(['.png', '.jpg', '.webp', '.gz', '.br', '.zip']);

// One line down, shared: a token bucket of at most one segment, drawn on in
// turns by the answers under way.
class Link {
  constructor(bytesPerSecond) {
    this.rate = bytesPerSecond / 1000;  // bytes a millisecond
    this.flows = [];
    this.credit = 0;
    this.last = 0;
    this.timer = null;
    this.carried = 0;
  }

  // Carries `total` bytes; `write(from, to)` puts bytes [from, to) on the
  // wire as their turn comes. Resolves when the last has gone, or when
  // `gone()` says that the connection is closed.
  carry(total, write, gone) {
    return new Promise((resolve) => {
      if (!this.flows.length && !this.timer) {
        this.credit = 0;  // an idle line stores up no capacity
        this.last = performance.now();
      }
      this.flows.push({ total, at: 0, write, gone, resolve });
      if (!this.timer) this.pump();
    });
  }

  pump() {
    this.timer = null;
    const now = performance.now();
    this.credit = Math.min(SEGMENT, this.credit + (now - this.last) * this.rate);
    this.last = now;
    while (this.flows.length && this.credit > 0) {
      const f = this.flows.shift();
      if (f.gone()) { f.resolve(false); continue; }
      const n = Math.min(SEGMENT, f.total - f.at);
      f.write(f.at, f.at + n);
      f.at += n;
      this.credit -= n;
      this.carried += n;
      if (f.at < f.total) this.flows.push(f); else f.resolve(true);
    }
    if (this.flows.length) this.timer = setTimeout(() => this.pump(), Math.max(1, -this.credit / this.rate));
  }

  idle() { return !this.flows.length; }

  stop() {
    clearTimeout(this.timer);
    this.timer = null;
    for (const f of this.flows) f.resolve(false);
    this.flows = [];
  }
}

// Serves `dir` at a free port of 127.0.0.1 over HTTPS with `key` and `cert`
// (PEM), over HTTP/2 (or HTTP/1.1 alone, if `http2` is false), through a link
// of `bytesPerSecond` and `rttMs`. Gives { url, link, log, close }; `log`
// has one entry a request: { name, version, dest (the browser's
// Sec-Fetch-Dest), status, gzip, bytes (headers and body as carried), asked,
// started, ended (Date.now() of the request's coming in, of its first byte's
// going out and of its last) }.
function serveOverLink(dir, { key, cert, http2: useHttp2 = true, bytesPerSecond = 200000, rttMs = 150,
                              setupTrips = 2 } = {}) {
  const link = new Link(bytesPerSecond);
  const files = new Map();  // name -> { body, gzipped, etag, modified, type }
  const log = [];
  const timers = new Set();
  const later = (ms, f) => {
    const id = setTimeout(() => { timers.delete(id); f(); }, ms);
    timers.add(id);
  };

  // Every file read, compressed and named at the start, as a host has them
  // ready: nothing costs the server time while it answers.
  const walk = (sub) => {
    for (const d of fs.readdirSync(path.join(dir, sub), { withFileTypes: true })) {
      const name = sub ? `${sub}/${d.name}` : d.name, full = path.join(dir, name);
      if (d.isDirectory()) { walk(name); continue; }
      const body = fs.readFileSync(full), ext = path.extname(name);
      files.set(name, {
        body, type: TYPES[ext] || 'application/octet-stream',
        gzipped: COMPRESSED.has(ext) ? null : zlib.gzipSync(body, { level: 9 }),
        etag: `"${crypto.createHash('sha1').update(body).digest('hex').slice(0, 16)}"`,
        modified: fs.statSync(full).mtime.toUTCString(),
      });
    }
  };
  walk('');

  const answer = (req, res, asked) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const entry = files.get(name);
    const record = { name, version: req.httpVersion, dest: req.headers['sec-fetch-dest'] || '', status: 200,
                     gzip: false, bytes: 0, asked, started: 0, ended: 0 };
    log.push(record);
    let body = Buffer.alloc(0);
    const headers = {};
    if (!entry) {
      record.status = 404;
      body = Buffer.from('not here');
      headers['Content-Type'] = 'text/plain; charset=utf-8';
    } else {
      Object.assign(headers, { 'Cache-Control': 'public, max-age=0, must-revalidate', ETag: entry.etag,
                               'Last-Modified': entry.modified, 'Content-Type': entry.type });
      if (entry.gzipped) headers.Vary = 'Accept-Encoding';
      if (req.headers['if-none-match'] === entry.etag) {
        record.status = 304;
      } else if (entry.gzipped && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        record.gzip = true;
        body = entry.gzipped;
        headers['Content-Encoding'] = 'gzip';
      } else {
        body = entry.body;
      }
    }
    if (record.status !== 304) headers['Content-Length'] = body.length;
    if (req.method === 'HEAD') body = Buffer.alloc(0);
    res.writeHead(record.status, headers);
    // The status line and headers as they go out, counted on the link (as
    // HTTP/1.1 writes them: HTTP/2 packs them smaller): they leave with the
    // body's first piece.
    const head = Buffer.byteLength(`HTTP/1.1 ${record.status} OK\r\n`) +
      Object.entries(headers).reduce((n, [k, v]) => n + Buffer.byteLength(`${k}: ${v}\r\n`), 2) + 80;
    record.bytes = head + body.length;
    record.started = Date.now();
    const gone = () => (res.stream ? res.stream.destroyed : res.destroyed) || res.writableEnded;
    link.carry(head + body.length, (from, to) => {
      const a = Math.max(0, from - head), b = Math.max(0, to - head);
      if (b > a) res.write(body.subarray(a, b));
    }, gone).then((carried) => {
      record.ended = Date.now();
      if (carried) res.end();
    });
  };

  // When a connection (an HTTP/2 session, or an HTTP/1.1 connection) can
  // first carry a request.
  const ready = new WeakMap();
  const opened = (what) => ready.set(what, performance.now() + setupTrips * rttMs);
  const handle = (req, res) => {
    const asked = Date.now(), at = ready.get(req.stream ? req.stream.session : req.socket) || 0;
    const wait = Math.max(0, at - performance.now()) + rttMs;
    later(wait, () => { if (!(res.stream ? res.stream.destroyed : res.destroyed)) answer(req, res, asked); });
  };
  const server = useHttp2 ? http2.createSecureServer({ key, cert }, handle) : https.createServer({ key, cert }, handle);
  const sessions = new Set();
  if (useHttp2) {
    server.on('session', (session) => {
      opened(session);
      sessions.add(session);
      session.on('close', () => sessions.delete(session));
    });
  } else {
    server.on('secureConnection', (socket) => { socket.setNoDelay(true); opened(socket); });
  }
  server.keepAliveTimeout = 60000;
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `https://127.0.0.1:${server.address().port}/`, link, log,
        close: () => new Promise((done) => {
          for (const id of timers) clearTimeout(id);
          timers.clear();
          link.stop();
          for (const s of sessions) s.destroy();
          server.close(() => done());
          if (server.closeAllConnections) server.closeAllConnections();
        }),
      });
    });
  });
}

module.exports = { serveOverLink, Link };
