// Kelda's service worker: keeps every file the page needs in one cache, so
// that the game starts and plays with no network once it has been visited,
// and installs as an app. The cache is named by the release and the build's
// content (KELDA_VERSION, written in by src/web/service_worker.py with the
// file lists).
//
// A page never mixes two builds. A new build is fetched whole into a cache
// of its own while the open pages go on with theirs; it waits until the
// player takes it (the page's notice, "A new version is ready — Reload"), or
// until no page of the old build is open, or a reload of the last one: only
// then does it replace the old build. The picture sets are named by their
// content, so a page can only ever fetch and keep its own build's sets.
'use strict';

const KELDA_VERSION = '@VERSION@';
const KELDA_FILES = [@FILES@];          // fetched at install: what the page starts with
const KELDA_ON_DEMAND = [@ON_DEMAND@];  // the picture sets: kept as the page asks
const KELDA_LATER = [@LATER@];          // the large icons: kept when the browser asks
const CACHE = `kelda-${KELDA_VERSION}`;
const OURS = /^kelda-/;

// A request's file name relative to this worker's folder ('' is the page).
function fileOf(url) {
  const scope = new URL('./', self.location.href);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  return name === '' ? 'index.html' : name;
}

// The scale a set's file is drawn at ("pictures@3x/..." or "glyphs@3x...").
const scaleOf = (name) => Number((/@(\d+)x[./]/.exec(name) || [])[1] || 0);

// The sets that an earlier build kept: this browser's screen uses them, so
// the new build fetches its own files of the same sets.
async function keptBefore() {
  const scales = new Set();
  for (const key of await caches.keys()) {
    if (!OURS.test(key) || key === CACHE) continue;
    for (const request of await (await caches.open(key)).keys()) scales.add(scaleOf(fileOf(new URL(request.url)) || ''));
  }
  return KELDA_ON_DEMAND.filter((name) => scales.has(scaleOf(name)));
}

// A file of the build as the server has it now. At the first install the
// page's own files are those the page has just loaded: taken from the
// browser's HTTP cache where it holds them, the page itself as it was asked
// for (its folder's address), so that nothing is fetched twice. Later ones
// ask the server every time (an unchanged file costs it one short answer).
function request(name, first) {
  if (first && name === 'index.html') return new Request('./', { cache: 'force-cache' });
  return new Request(name, { cache: first ? 'force-cache' : 'no-cache' });
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const first = !(await caches.keys()).some((key) => OURS.test(key) && key !== CACHE);
    const cache = await caches.open(CACHE);
    try {
      await Promise.all([...KELDA_FILES, ...await keptBefore()].map(async (name) => {
        const response = await fetch(request(name, first && KELDA_FILES.includes(name)));
        if (!response.ok) throw new Error(`${name}: the server answered ${response.status}`);
        await cache.put(name, response);
      }));
    } catch (e) {
      await caches.delete(CACHE);  // half a build is no build: the old one stays
      throw e;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (OURS.test(key) && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

// A page reloaded while a new build waits, and no other page of this one
// open: the new build takes over and the page is loaded again from it, whole.
async function handOver() {
  const pages = await self.clients.matchAll({ type: 'window' });
  if (pages.length > 1 || !self.registration.waiting) return null;
  self.registration.waiting.postMessage({ activate: true });
  return new Response('<!doctype html><meta http-equiv="refresh" content="0"><style>html{background:#1c1d1f}</style>',
                      { headers: { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' } });
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = fileOf(new URL(event.request.url));
  const kept = KELDA_FILES.includes(name), later = KELDA_ON_DEMAND.includes(name) || KELDA_LATER.includes(name);
  if (!kept && !later) return;  // not this build's: the network as usual
  event.respondWith((async () => {
    if (event.request.mode === 'navigate' && self.registration.waiting) {
      const reload = await handOver();
      if (reload) return reload;
    }
    const cache = await caches.open(CACHE);
    const hit = await cache.match(name);
    if (hit) return hit;
    const response = await fetch(event.request);
    if (response.ok && later) event.waitUntil(cache.put(name, response.clone()));
    return response;
  })());
});

// The page asks for the sets that its screen can use ({keep: [names]}),
// once its first frame is up and the network idle, and for the app's icons
// once the game has been idle a while ({later: true}); the player takes the
// new build ({activate: true}, to the waiting worker).
self.addEventListener('message', (event) => {
  const data = event.data || {};
  if (data.activate) {
    event.waitUntil(self.skipWaiting());
    return;
  }
  const wanted = [...(Array.isArray(data.keep) ? data.keep.filter((n) => KELDA_ON_DEMAND.includes(n)) : []),
                  ...(data.later ? KELDA_LATER : [])];
  if (!wanted.length) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // One after another, so that the game's own requests come first; a set's
    // file, named by its content, as the browser may hold it already.
    for (const name of wanted) {
      if (await cache.match(name)) continue;
      const asked = new Request(name, { cache: KELDA_ON_DEMAND.includes(name) ? 'force-cache' : 'default' });
      await cache.add(asked).catch(() => {});  // asked again next time
    }
  })());
});
