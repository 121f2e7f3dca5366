// kelda.html, alone in a folder and opened from disk, plays with no server
// and no network: it asks for nothing but itself, its first frame is the
// composer's start-up picture byte for byte, and a short game plays through
// it picture for picture with the composer's, the cues reaching the audio
// output; at twice the size it draws with the picture set that it carries.
'use strict';
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { run, clock, Game, SPOTS } = require('./lib/harness');
const { countSources, playHearing, heardAsAsked } = require('./lib/sound');

const { RIGHT } = require('./lib/keys');

const { GAME } = SPOTS;

run(async (t) => {
  const alone = fs.mkdtempSync(path.join(require('os').tmpdir(), 'kelda-single-'));
  fs.copyFileSync(path.join(t.site, 'kelda.html'), path.join(alone, 'kelda.html'));
  const url = pathToFileURL(path.join(alone, 'kelda.html')).href;

  const asked = [];
  const open = async (viewport) => {
    const page = await t.open(t.browser, url, { viewport, before: `(${countSources})()` });
    await clock.idle(page);
    return page;
  };

  const page = await open({ width: 600, height: 400 });
  t.same(await t.canvasRgb(page), t.reference([]).end, 'the first frame from disk');
  const game = new Game(t, page);
  await game.click(...GAME);
  await game.until(400);
  await game.key('ArrowRight', RIGHT);
  await playHearing(page, game, 4100);
  const ref = await game.check('a game from disk');
  t.check(/drops=1 /.test(ref.state), `the game from disk is not as meant: ${ref.state}`);
  await heardAsAsked(t, page, ref.trace, 'from disk');
  await t.clean(page, 'the page from disk');
  asked.push(...await page.requested());
  await page.close();

  const large = await open({ width: 1000, height: 700 });
  await large.waitForFunction(() => document.getElementById('kelda').width === 746, { timeout: 20000 })
    .catch(() => t.check(false, 'at factor 2 the page from disk never took the set it carries'));
  await clock.idle(large);
  const twice = t.reference([], 2).end;
  t.same(await t.canvasRgb(large), twice, 'the first frame from disk at factor 2');
  t.same(await t.canvasShot(large), twice, 'the first frame from disk at factor 2, on screen');
  await t.clean(large, 'the page from disk at factor 2');
  asked.push(...await large.requested());

  const elsewhere = asked.filter((u) => u !== url && !u.startsWith('data:') && u !== 'about:blank');
  t.check(elsewhere.length === 0, `the page from disk asked for ${elsewhere.join(', ')}`);
  fs.rmSync(alone, { recursive: true, force: true });
});
