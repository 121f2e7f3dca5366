// A first visit is sent each file once: the page itself once (its worker
// keeps it as the browser loaded it, with the page's other files, from the
// browser's HTTP cache), the app's large icons not at all (the browser asks
// for them only to install the app), and the worker keeps the page's files
// whole, the set that the page drew with among them; the icons are kept
// once the game has been idle a while. Nothing is asked for again, but that
// the browser fetches the page's icons itself (Chromium the manifest's icon
// as the page loads), before or after the worker's install has taken them,
// as it happens: when after, the browser asks again for what it holds, and
// the server's answer is the short one.
'use strict';
const { run, clock } = require('./lib/harness');
const { builtWorker, untilKept } = require('./lib/keeping');

run(async (t) => {
  const server = await t.serve(t.site, {}, { cacheControl: 'no-cache' });
  const page = await t.open(t.browser, server.url, { viewport: { width: 1000, height: 700 } });
  await clock.idle(page);
  const worker = builtWorker(t.site);
  const set = worker.onDemand.filter((n) => n.includes('@2x'));
  await untilKept(page, worker.version, [...worker.files, ...set]);
  const counts = {};
  for (const name of server.sent) counts[name] = (counts[name] || 0) + 1;
  const twice = Object.keys(counts).filter((n) => counts[n] > 1);
  if (t.browser.name === 'webkit') {
    t.note(`no count of each file's requests: WebKit's worker does not take from the page's HTTP cache (${twice.length} files sent twice)`);
  } else {
    t.check(twice.length === 0, `a first visit was sent twice ${twice.join(', ')}`);
    const again = server.short.filter((s) => s.dest !== 'image').map((s) => `${s.name} (${s.dest})`);
    t.check(again.length === 0, `a first visit asked again for ${again.join(', ')}`);
  }
  const icons = worker.later.filter((n) => server.requests.includes(n));
  t.check(icons.length === 0, `a first visit fetched ${icons.join(', ')}`);
  await t.clean(page, 'a first visit');

  // The game idle for its while (1 s here, 30 s for a player): the large
  // icons are kept too.
  const idle = await t.open(t.browser, server.url, { before: 'globalThis.keldaIdleSeconds = 1;' });
  await untilKept(idle, worker.version, [...worker.files, ...worker.later])
    .catch(() => t.check(false, 'the idle game\'s worker did not keep the large icons'));
  await t.clean(idle, 'the idle game');
  await server.close();
});
