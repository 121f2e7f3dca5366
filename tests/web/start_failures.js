// A cue that is missing or is not a playable wave stops the start: the page
// names the file, draws no game picture and runs no loop. "2.wav" is opened
// first, so when both fail only it is named.
'use strict';
const { run } = require('./lib/harness');
const fs = require('fs');
const path = require('path');

run(async (t) => {
  const good = (name) => fs.readFileSync(path.join(t.site, name));
  const riffHeader = Buffer.concat([Buffer.from('RIFF'), Buffer.from([36, 0, 0, 0]), Buffer.from('WAVEjunk'),
                                    Buffer.alloc(40, 7)]);
  const cases = [
    { what: 'a missing 2.wav', files: { '2.wav': null }, named: '2.wav', missing: true },
    { what: 'a missing 1.wav', files: { '1.wav': null }, named: '1.wav', missing: true },
    { what: 'a 1.wav that is text', files: { '1.wav': Buffer.from('just text, no sound') }, named: '1.wav' },
    { what: 'a 1.wav with a wave header and no sound in it', files: { '1.wav': riffHeader }, named: '1.wav' },
    { what: 'a 2.wav cut short', files: { '2.wav': good('2.wav').subarray(0, 30) }, named: '2.wav' },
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
               again: !document.getElementById('kelda-again').hidden };
    });
    t.check(seen.text.includes(`"${c.named}"`), `${c.what}: the message does not name "${c.named}": ${seen.text}`);
    if (c.notNamed) t.check(!seen.text.includes(c.notNamed), `${c.what}: the message names ${c.notNamed} too`);
    t.check(seen.hidden && seen.size.join('x') === '300x150', `${c.what}: a game picture was drawn`);
    t.check(seen.waits === 0, `${c.what}: the loop ran (${seen.waits} waits)`);
    t.check(!seen.again, `${c.what}: a failed start offers to start again`);
    await t.clean(page, c.what);
    await page.close();
    await server.close();
  }
});
