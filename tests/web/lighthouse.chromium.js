// Lighthouse's accessibility and best-practices categories score at least
// 0.95 on the page as it loads (the game's start-up picture), with the box
// that shows a handler's error over the game, and after EXIT (the notice and
// its button); short of that, every audit that scored below 1 is named.
'use strict';
const { run, at, SPOTS } = require('./lib/harness');
const { auditLoad, auditPage, shortfalls } = require('./lib/lighthouse');

const CATEGORIES = ['accessibility', 'best-practices'];
const LEAST = 0.95;
const { EXIT } = SPOTS;

run(async (t) => {
  const server = await t.serve(t.site);
  const judge = (lhr, what) => {
    for (const c of CATEGORIES) {
      const { title, score } = lhr.categories[c];
      if (score >= LEAST) continue;
      t.check(false, `${what}: ${title} scores ${score}, less than ${LEAST}; the audits below 1:\n    ` +
                     shortfalls(lhr, c).join('\n    '));
    }
  };
  judge(await auditLoad(t.browser, server.url, CATEGORIES), 'the page as it loads');

  // The same page brought to its other states, on its own clock.
  const page = await t.open(t.browser, server.url, { realClock: true });
  await page.waitForFunction(() => !document.getElementById('kelda').hidden);
  await page.evaluate(() => { KeldaPage.messages.push({ title: 'Kelda', text: 'something failed' }); KeldaPage.showBox(); });
  judge(await auditPage(page, CATEGORIES), 'the error box');
  await page.keyboard.press('Enter');
  t.check(await page.evaluate(() => document.getElementById('kelda-box').hidden), 'Return did not dismiss the error box');

  const exit = await at(page, ...EXIT);
  await page.mouse.click(exit.x, exit.y);
  await page.waitForFunction(() => !document.getElementById('kelda-notice').hidden, { timeout: 10000 })
    .catch(() => t.check(false, 'EXIT did not close the game'));
  judge(await auditPage(page, CATEGORIES), 'the page after EXIT');
  await t.clean(page, 'the page');
  await server.close();
});
