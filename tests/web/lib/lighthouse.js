// Lighthouse (pinned in tests/web/package-lock.json) in the Chromium that the
// harness's launch() started, for tests/web/lighthouse.chromium.js and
// bench/web/lighthouse.js. A page load is audited in a tab of Lighthouse's
// own, over the browser's debugging port; a page in the state a test has
// brought it to, in place. Lighthouse's settings are its defaults: a mobile
// screen emulated, and the load's timings simulated on a throttled network
// and processor from what it recorded.
'use strict';

// Lighthouse 12 is an ES module.
const lighthouse = () => import('lighthouse');

// The report of a load of `url`, in the given categories.
async function auditLoad(browser, url, categories) {
  const { default: run } = await lighthouse();
  const port = Number(new URL((browser.raw || browser).wsEndpoint()).port);
  const result = await run(url, { port, logLevel: 'error', onlyCategories: categories });
  return result.lhr;
}

// The report of `page` as it is now (no load), in the given categories.
async function auditPage(page, categories) {
  const { snapshot } = await lighthouse();
  const result = await snapshot(page.raw || page, { flags: { logLevel: 'error', onlyCategories: categories } });
  return result.lhr;
}

// Each scored audit of a category that scored below 1, with its title.
function shortfalls(lhr, category) {
  return lhr.categories[category].auditRefs
    .map((ref) => ({ id: ref.id, weight: ref.weight, ...lhr.audits[ref.id] }))
    .filter((a) => a.weight > 0 && a.score !== null && a.score < 1)
    .map((a) => `${a.id} (${a.score}, weight ${a.weight}): ${a.title}${a.displayValue ? ` [${a.displayValue}]` : ''}`);
}

module.exports = { auditLoad, auditPage, shortfalls };
