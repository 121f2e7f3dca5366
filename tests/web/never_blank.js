// Every way the page can fail to start ends in its message panel, never in a
// blank page: the module missing, cut in half or not a module; the script
// missing; a script that never runs (the time limit); index.html opened from
// disk; JavaScript turned off. The panel names what failed and says what to
// do, and no game picture is drawn (nor the start-up picture left up).
'use strict';
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { run } = require('./lib/harness');

const NOT_FOUND = /Failed to load resource: the server responded with a status of 404/;
const NO_MODULE = /Kelda: the module kelda\.wasm cannot be loaded/;

// What the page shows: the panel's text when it is up and has a size on the
// screen, and whether a game picture was drawn.
function shown(page, panel) {
  return page.evaluate((id) => {
    const p = document.getElementById(id) || document.querySelector(id);
    const box = p && p.getBoundingClientRect();
    const up = !!p && !p.hidden && box.width > 100 && box.height > 50 && getComputedStyle(p).display !== 'none';
    const canvas = document.getElementById('kelda'), early = document.getElementById('kelda-start');
    return { text: up ? p.innerText : '', drawn: !canvas.hidden || canvas.width !== 300 || (!!early && !early.hidden),
             again: !document.getElementById('kelda-again').hidden };
  }, panel);
}

run(async (t) => {
  const wasm = fs.readFileSync(path.join(t.site, 'kelda.wasm'));
  const cases = [
    { what: 'a missing kelda.wasm', files: { 'kelda.wasm': null }, says: [/kelda\.wasm/, /404/, /[Rr]eload/],
      again: true, allowed: [NOT_FOUND, NO_MODULE] },
    { what: 'a kelda.wasm cut in half', files: { 'kelda.wasm': wasm.subarray(0, wasm.length >> 1) },
      says: [/kelda\.wasm/, /damaged or cut short/, /[Rr]eload/], again: true, allowed: [NO_MODULE] },
    { what: 'a kelda.wasm that is no module', files: { 'kelda.wasm': Buffer.from('<html>a host\'s error page</html>') },
      says: [/kelda\.wasm/, /damaged/], again: true, allowed: [NO_MODULE] },
    { what: 'a missing kelda.js', files: { 'kelda.js': null }, says: [/kelda\.js/, /[Rr]eload/], again: true,
      allowed: [NOT_FOUND] },
    { what: 'a kelda.js that never runs', files: { 'kelda.js': Buffer.from('// nothing here\n') },
      before: 'globalThis.keldaStartLimit = 1;', says: [/not started within 1 seconds/, /kelda\.js/, /[Rr]eload/],
      again: true },
  ];
  for (const c of cases) {
    const server = await t.serve(t.site, c.files);
    const page = await t.open(server.url, { before: c.before });
    page.allowed.push(...(c.allowed || []));
    await page.waitForFunction(() => !document.getElementById('kelda-notice').hidden, { timeout: 20000 })
      .catch(() => t.check(false, `${c.what}: the page shows no message`));
    await new Promise((r) => setTimeout(r, 300));  // anything that would still run, runs
    const seen = await shown(page, 'kelda-notice');
    for (const s of c.says) t.check(s.test(seen.text), `${c.what}: the message does not say ${s}: "${seen.text}"`);
    t.check(!seen.drawn, `${c.what}: a game picture was drawn`);
    t.check(seen.again === c.again, `${c.what}: the message ${c.again ? 'does not offer' : 'offers'} to start again`);
    await t.clean(page, c.what);
    await page.close();
    await server.close();
  }

  // index.html from disk points to kelda.html, and fetches nothing.
  const fromDisk = await t.open(pathToFileURL(path.join(t.site, 'index.html')).href);
  // The browser refuses the manifest from disk, as every file beside the page.
  fromDisk.allowed.push(/manifest/, /Failed to load resource: net::ERR_FAILED/);
  await fromDisk.waitForFunction(() => !document.getElementById('kelda-notice').hidden, { timeout: 20000 })
    .catch(() => t.check(false, 'index.html from disk: the page shows no message'));
  await new Promise((r) => setTimeout(r, 500));
  const disk = await shown(fromDisk, 'kelda-notice');
  t.check(/Open kelda\.html/.test(disk.text) && /index\.html cannot play from disk/.test(disk.text),
          `index.html from disk does not point to kelda.html: "${disk.text}"`);
  t.check(!disk.drawn, 'index.html from disk drew a game picture');
  await t.clean(fromDisk, 'index.html from disk');
  await fromDisk.close();

  // No JavaScript: the page's own text says what is needed.
  if (!t.browser.raw || t.engine !== 'chromium') {
    t.note('no case with JavaScript turned off: only Chromium\'s driver turns it off for a page');
    return;
  }
  const server = await t.serve(t.site);
  const noScript = await t.browser.raw.newPage();
  await noScript.setJavaScriptEnabled(false);
  await noScript.goto(server.url);
  // The test's own evaluation runs with the page's scripts turned off.
  const text = await noScript.evaluate(() => document.body.innerText);
  t.check(/needs JavaScript/.test(text) && /Turn JavaScript on/.test(text),
          `with JavaScript off the page does not say what it needs: "${text}"`);
  await noScript.close();
  await server.close();
});
