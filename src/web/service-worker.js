// Kelda's service worker: keeps every file the page needs in one cache, so
// that the game starts and plays with no network once it has been visited,
// and installs as an app. The cache is named by the release and the build's
// content (KELDA_VERSION, written in by src/web/service_worker.py with the
// file lists):
// a new build is fetched whole into a cache of its own, which replaces the
// old one only once every file has come, so the page never mixes files of
// two builds. Files are served cache-first; the picture sets for larger
// screens are kept once the page has fetched them.
'use strict';

const KELDA_VERSION = '@VERSION@';
const KELDA_FILES = [@FILES@];      // fetched at install
const KELDA_ON_DEMAND = [@ON_DEMAND@];  // kept when the page uses them
const CACHE = `kelda-${KELDA_VERSION}`;
const OURS = /^kelda-/;

// A request's file name relative to this worker's folder ('' is the page).
function fileOf(url) {
  const scope = new URL('./', self.location.href);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  return name === '' ? 'index.html' : name;
}

// Asked of the server every time (an unchanged file costs it one short
// answer), never taken unasked from the browser's own HTTP cache.
const fresh = (name) => new Request(name, { cache: 'no-cache' });

// The sets that an earlier build kept: this browser's screen uses them, so
// the new build fetches them too.
async function keptBefore() {
  const kept = new Set();
  for (const key of await caches.keys()) {
    if (!OURS.test(key) || key === CACHE) continue;
    for (const request of await (await caches.open(key)).keys()) {
      const name = fileOf(new URL(request.url));
      if (KELDA_ON_DEMAND.includes(name)) kept.add(name);
    }
  }
  return [...kept];
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const names = [...KELDA_FILES, ...await keptBefore()];
    const cache = await caches.open(CACHE);
    try {
      await cache.addAll(names.map(fresh));
    } catch (e) {
      await caches.delete(CACHE);  // half a build is no build: the old one stays
      throw e;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (OURS.test(key) && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = fileOf(new URL(event.request.url));
  const kept = KELDA_FILES.includes(name), onDemand = KELDA_ON_DEMAND.includes(name);
  if (!kept && !onDemand) return;  // not the game's: the network as usual
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(name);
    if (hit) return hit;
    const response = await fetch(event.request);
    if (response.ok && onDemand) event.waitUntil(cache.put(name, response.clone()));
    return response;
  })());
});

// The page names the set files it fetched before this worker served it
// (at the first visit), so that they are kept as well.
self.addEventListener('message', (event) => {
  const names = event.data && Array.isArray(event.data.keep) ? event.data.keep : [];
  const wanted = names.filter((n) => KELDA_ON_DEMAND.includes(n));
  if (!wanted.length) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(wanted.map(async (name) => {
      if (!await cache.match(name)) await cache.add(fresh(name)).catch(() => {});  // fetched again when next used
    }));
  })());
});
