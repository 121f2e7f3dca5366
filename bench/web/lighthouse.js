// Lighthouse's figures for a load of the web edition (tests/web/lib/lighthouse.js,
// its default settings: a mobile screen emulated, timings simulated on a
// throttled network and processor): first contentful paint, total blocking
// time, cumulative layout shift and the bytes fetched, the median of a few
// loads, and the accessibility and best-practices scores. The page's largest
// element is a canvas, which is no candidate for the largest contentful
// paint, so the performance category has no score and its blocking time
// none either: that is worked out here from the tasks it recorded. Writes
// key=value lines, as bench/table.py reads them.
//
//   node bench/web/lighthouse.js SITE_DIR OUT_FILE
'use strict';
const fs = require('fs');
const { serve, launch } = require('../../tests/web/lib/harness');
const { auditLoad, shortfalls } = require('../../tests/web/lib/lighthouse');

const [site, outFile] = process.argv.slice(2);
const RUNS = Number(process.env.BENCH_LIGHTHOUSE_RUNS || 5);
const CATEGORIES = ['performance', 'accessibility', 'best-practices'];
const median = (v) => { const s = v.slice().sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const say = (text) => process.stderr.write(`bench (lighthouse): ${text}\n`);

async function main() {
  const server = await serve(site);
  const browser = await launch();
  const reports = [];
  try {
    say(`${RUNS} loads of the page`);
    for (let i = 0; i < RUNS; ++i) reports.push(await auditLoad(browser, server.url, CATEGORIES));
  } finally {
    await browser.close();
    await server.close();
  }
  const figure = (id) => median(reports.map((r) => r.audits[id].numericValue));
  const score = (c) => median(reports.map((r) => r.categories[c].score));
  // Lighthouse's total blocking time runs to the largest contentful paint,
  // which this page has none of: the same sum (each task's time over 50 ms)
  // from the tasks it recorded after the first contentful paint, unthrottled.
  const tasks = (r) => r.audits['main-thread-tasks'].details.items;
  const fcp = (r) => r.audits.metrics.details.items[0].observedFirstContentfulPaint;
  const blocking = median(reports.map((r) => tasks(r).filter((k) => k.startTime >= fcp(r))
    .reduce((sum, k) => sum + Math.max(0, k.duration - 50), 0)));
  const longest = median(reports.map((r) => Math.max(0, ...tasks(r).map((k) => k.duration))));
  const last = reports[reports.length - 1];
  const perf = last.categories.performance.score;
  const tbt = last.audits['total-blocking-time'];
  const out = [
    `fcp_ms=${figure('first-contentful-paint').toFixed(0)} observed_fcp_ms=${median(reports.map(fcp)).toFixed(0)} ` +
      `cls=${figure('cumulative-layout-shift').toFixed(3)} bytes=${figure('total-byte-weight').toFixed(0)} runs=${RUNS}`,
    `tbt_ms=${tbt.numericValue === undefined ? 'none' : figure('total-blocking-time').toFixed(0)} ` +
      `tbt_error=${tbt.errorMessage || 'none'} observed_blocking_ms=${blocking.toFixed(0)} longest_task_ms=${longest.toFixed(1)}`,
    `accessibility=${score('accessibility')} best_practices=${score('best-practices')} ` +
      `performance=${perf === null ? 'none' : perf}`,
    `form=${last.configSettings.formFactor} screen=${last.configSettings.screenEmulation.width}x` +
      `${last.configSettings.screenEmulation.height} throttling=${last.configSettings.throttlingMethod} ` +
      `lighthouse=${last.lighthouseVersion}`,
  ];
  // The audits that kept a score under 1 in any load, one a line, as text.
  for (const c of ['accessibility', 'best-practices']) {
    for (const s of new Set(reports.flatMap((r) => shortfalls(r, c)))) out.push(`below ${c} ${s}`);
  }
  fs.writeFileSync(outFile, out.join('\n') + '\n');
}

main().catch((e) => { console.error(e); process.exit(1); });
