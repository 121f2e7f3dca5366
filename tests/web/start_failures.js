// A cue that is missing or is not a playable wave stops the start: the page
// names the file, draws no game picture and runs no loop, and offers Start
// again, focused, which plays once the file is there; its focus ring shows
// once a key has moved the focus, there as on the page's own panel for a
// missing module. "2.wav" is opened first, so when both fail only it is
// named. At 400 % zoom (a 1280 x 720 window: 320 x 180 CSS pixels) the panel
// is whole or scrolls, never cut off.
'use strict';
const { run } = require('./lib/harness');
const fs = require('fs');
const path = require('path');

// Start again's focus ring, once a key has moved the focus and not before:
// the page marks a keyboard's player at the first Tab (kelda-keys), and the
// ring shows when the focus comes back to the button, the only control on
// the page (more Tabs). Where the focus leaves the page for the browser's
// own bar and stays there (Firefox), or the browser's window lacks the focus
// (WebKitGTK's under this Xvfb), nothing matches :focus: `after` is null.
async function ringOnAgain(page) {
  const seen = () => page.evaluate(() => {
    const e = document.activeElement, keys = document.documentElement.classList.contains('kelda-keys');
    return { keys, ring: document.hasFocus() && e.id === 'kelda-again' ? getComputedStyle(e).outlineStyle !== 'none' : null };
  });
  const before = await seen();
  await page.keyboard.press('Tab');
  let after = await seen();
  const keys = after.keys;
  for (let i = 0; i < 3 && after.ring === null; ++i) {
    await page.keyboard.press('Tab');
    after = await seen();
  }
  return { before: before.keys || before.ring === true, keys, after: after.ring };
}

// Each panel's check of it.
function checkRing(t, what, ring) {
  t.check(!ring.before, `${what}: Start again shows a focus ring before any key`);
  t.check(ring.keys, `${what}: a Tab does not mark the page as the keyboard's`);
  if (ring.after === null) t.note(`${what}: the focus did not come back to Start again: its ring is not seen`);
  else t.check(ring.after, `${what}: Start again, focused after Tabs, shows no focus ring`);
}

run(async (t) => {
  const good = (name) => fs.readFileSync(path.join(t.site, name));
  // A mono 16-bit wave of `frames` samples at 8000 a second, all silent:
  // checked at the open from its header, before any decoding.
  const wave = (frames) => {
    const b = Buffer.alloc(44 + 2 * frames);
    b.write('RIFF', 0); b.writeUInt32LE(36 + 2 * frames, 4); b.write('WAVEfmt ', 8);
    b.writeUInt32LE(16, 16); b.writeUInt16LE(1, 20); b.writeUInt16LE(1, 22);
    b.writeUInt32LE(8000, 24); b.writeUInt32LE(16000, 28); b.writeUInt16LE(2, 32); b.writeUInt16LE(16, 34);
    b.write('data', 36); b.writeUInt32LE(2 * frames, 40);
    return b;
  };
  const riffHeader = Buffer.concat([Buffer.from('RIFF'), Buffer.from([36, 0, 0, 0]), Buffer.from('WAVEjunk'),
                                    Buffer.alloc(40, 7)]);
  const cases = [
    { what: 'a missing 2.wav', files: { '2.wav': null }, named: '2.wav', missing: true },
    { what: 'a missing 1.wav', files: { '1.wav': null }, named: '1.wav', missing: true },
    { what: 'a 1.wav that is text', files: { '1.wav': Buffer.from('just text, no sound') }, named: '1.wav' },
    { what: 'a 1.wav with a wave header and no sound in it', files: { '1.wav': riffHeader }, named: '1.wav' },
    { what: 'a 2.wav cut short', files: { '2.wav': good('2.wav').subarray(0, 30) }, named: '2.wav' },
    { what: 'a 2.wav with no samples', files: { '2.wav': wave(0) }, named: '2.wav', says: /holds no sound/ },
    { what: 'a 1.wav of six seconds', files: { '1.wav': wave(6 * 8000) }, named: '1.wav', says: /longer than 5 seconds/ },
    { what: 'both missing', files: { '2.wav': null, '1.wav': null }, named: '2.wav', notNamed: '1.wav', missing: true },
  ];
  for (const c of cases) {
    const server = await t.serve(t.site, c.files);
    const page = await t.open(t.browser, server.url);
    if (c.missing) page.allowed.push(/Failed to load resource: the server responded with a status of 404/);
    await page.waitForFunction(() => !document.getElementById('kelda-notice').hidden, { timeout: 20000 })
      .catch(() => t.check(false, `${c.what}: the page shows no message`));
    await new Promise((r) => setTimeout(r, 300));  // anything that would still run, runs
    const seen = await page.evaluate(() => {
      const canvas = document.getElementById('kelda');
      return { text: document.getElementById('kelda-notice').innerText, hidden: canvas.hidden,
               size: [canvas.width, canvas.height], waits: globalThis.keldaTestClock.waits,
               again: !document.getElementById('kelda-again').hidden,
               focused: document.activeElement === document.getElementById('kelda-again') };
    });
    t.check(seen.text.includes(`"${c.named}"`), `${c.what}: the message does not name "${c.named}": ${seen.text}`);
    if (c.says) t.check(c.says.test(seen.text), `${c.what}: the message does not say ${c.says}: ${seen.text}`);
    t.check(/Start again to try once more/.test(seen.text), `${c.what}: the message does not say what Start again may mend: ${seen.text}`);
    if (c.notNamed) t.check(!seen.text.includes(c.notNamed), `${c.what}: the message names ${c.notNamed} too`);
    t.check(seen.hidden && seen.size.join('x') === '300x150', `${c.what}: a game picture was drawn`);
    t.check(seen.waits === 0, `${c.what}: the loop ran (${seen.waits} waits)`);
    t.check(seen.again && seen.focused, `${c.what}: no Start again, focused (shown ${seen.again}, focused ${seen.focused})`);
    checkRing(t, c.what, await ringOnAgain(page));
    await t.clean(page, c.what);
    await page.close();
    await server.close();
  }

  // The file comes back: Start again plays.
  const files = { '1.wav': null };
  const server = await t.serve(t.site, files);
  const page = await t.open(t.browser, server.url, { realClock: true });
  page.allowed.push(/Failed to load resource: the server responded with a status of 404/);
  await page.waitForFunction(() => !document.getElementById('kelda-again').hidden, { timeout: 20000 });
  delete files['1.wav'];
  await page.navigation(() => page.click('#kelda-again'));
  await page.waitForFunction(() => !document.getElementById('kelda').hidden, { timeout: 20000 })
    .catch(() => t.check(false, 'Start again, once 1.wav is there: the game does not start'));
  await t.clean(page, 'Start again');
  await page.close();

  // 400 % zoom: the panel's top on the page, and its button reached by
  // scrolling; the module's panel, the longest.
  const small = await t.serve(t.site, { 'kelda.wasm': null });
  // MiniBrowser's window is never narrower than 447 CSS pixels.
  const width = t.engine === 'webkit' ? 447 : 320;
  if (width !== 320) t.note(`400 % zoom as a window of ${width} x 180 CSS pixels, the narrowest it comes to`);
  const tall = await t.open(t.browser, small.url, { viewport: { width, height: 180, deviceScaleFactor: 4 } });
  tall.allowed.push(/Failed to load resource: the server responded with a status of 404/, /kelda\.wasm cannot be loaded/);
  await tall.waitForFunction(() => !document.getElementById('kelda-again').hidden, { timeout: 20000 });
  const fit = await tall.evaluate(() => {
    const box = document.getElementById('kelda-notice'), panel = box.firstElementChild;
    const top = panel.getBoundingClientRect().top;
    box.scrollTop = box.scrollHeight;
    const b = document.getElementById('kelda-again').getBoundingClientRect();
    return { top, button: [b.top, b.bottom], height: innerHeight, scrolls: box.scrollHeight > box.clientHeight };
  });
  t.check(fit.top >= 0, `at 400 % zoom the panel's top is cut off (${fit.top} CSS px)`);
  t.check(fit.button[0] >= 0 && fit.button[1] <= fit.height,
          `at 400 % zoom Start again cannot be scrolled into view (${fit.button} of ${fit.height})`);
  t.check(fit.scrolls, 'at 400 % zoom the panel fits whole: the case does not test the scrolling');
  // (The page's own script shows this panel: the module's never ran.)
  checkRing(t, 'kelda.wasm missing', await ringOnAgain(tall));
  await t.clean(tall, '400 % zoom');
  await small.close();
  await server.close();
});
