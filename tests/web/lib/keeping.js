// What the tests of the kept page share: the built service worker's version
// and file lists, read from its text, and waits on the worker and its cache
// from inside the page.
'use strict';
const fs = require('fs');
const path = require('path');

// The version and lists that the build wrote into the worker.
function builtWorker(site) {
  const text = fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8');
  const list = (name) => JSON.parse(`[${text.match(new RegExp(`const ${name} = \\[(.*?)\\];`))[1]}]`);
  // The release, then the digest of the build's files.
  const version = text.match(/const KELDA_VERSION = '(([0-9.]+)-[0-9a-f]+)';/);
  return { version: version[1], release: version[2],
           files: list('KELDA_FILES'), onDemand: list('KELDA_ON_DEMAND'), later: list('KELDA_LATER') };
}

// Until the worker serves the page and its cache for `version` is the only
// one, holding at least `names`.
async function untilKept(page, version, names, timeout = 30000) {
  await page.waitForFunction(async (cache, wanted) => {
    if (!navigator.serviceWorker.controller) return false;
    const keys = await caches.keys();
    if (keys.length !== 1 || keys[0] !== cache) return false;
    const held = new Set((await (await caches.open(cache)).keys()).map((r) => new URL(r.url).pathname.slice(1)));
    return wanted.every((n) => held.has(n));
  }, { timeout, polling: 100 }, `kelda-${version}`, names);
}

// Each cached file of the page's one cache: name -> SHA-256 in hex.
function cachedDigests(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const key of await caches.keys()) {
      const cache = await caches.open(key);
      for (const request of await cache.keys()) {
        const bytes = await (await cache.match(request)).arrayBuffer();
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        out[`${key}/${new URL(request.url).pathname.slice(1)}`] = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
      }
    }
    return out;
  });
}

module.exports = { builtWorker, untilKept, cachedDigests };
