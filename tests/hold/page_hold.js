// The page's clock (KeldaPage.holding in src/web/web_backend.js) against the
// table that the desktop's UnseenHold keeps too (tests/hold/cases.txt), on a
// clock of the test's own: its waits and pauses are recorded, never fired
// but to see that one which has gone stale wakes nobody.
//   node page_hold.js WEB_BACKEND_JS CASES
'use strict';
const fs = require('fs');
const vm = require('vm');

const [library, table] = process.argv.slice(2);
const merged = {};
vm.runInNewContext(fs.readFileSync(library, 'utf8'), {
  LibraryManager: { library: merged },
  mergeInto: (into, what) => Object.assign(into, what),
}, { filename: library });
const page = merged.$KeldaPage;
if (!page || typeof page.holding !== 'function') throw new Error(`${library} has no KeldaPage.holding`);

// One case: the steps on a fresh clock. Gives the faults found.
function run(name, steps) {
  const faults = [];
  let at = 0;
  let wait = null;     // the base clock's armed wait: {deadline, cancelled}
  const sleeps = [];   // the base clock's pauses: {from, ms, fire}
  let woken = 0;       // pauses that ended for the game
  const clock = page.holding({
    now: () => at,
    wait(deadline) {
      const w = { deadline, cancelled: false };
      wait = w;
      return () => { w.cancelled = true; };
    },
    sleep(ms, fire) { sleeps.push({ from: at, ms, fire }); },
  });
  let cancelWait = null;
  for (const { line, time, op, arg, expected } of steps) {
    at = time;
    let got;
    switch (op) {
      case 'hide': clock.hide(); break;
      case 'show': clock.show(); break;
      case 'now': got = clock.now(); break;
      case 'wait':
        if (cancelWait) cancelWait();
        cancelWait = clock.wait(arg, () => {});
        break;
      case 'waiting': got = wait && !wait.cancelled ? wait.deadline : -1; break;
      case 'pause': clock.sleep(arg, () => { ++woken; }); break;
      case 'pausing': {
        const last = sleeps[sleeps.length - 1];
        // Standing still: the pause's timers, stale, end nothing.
        if (expected === -1) {
          for (const s of sleeps) s.fire();
          got = woken ? `ended by a stale timer` : -1;
          sleeps.length = 0;
        } else {
          got = last ? last.from + last.ms : 'no timer';
        }
        break;
      }
      default: throw new Error(`${table}:${line}: no step "${op}"`);
    }
    if (expected !== undefined && got !== expected)
      faults.push(`${name}, ${table}:${line}: ${op} at ${time} is ${got}, not ${expected}`);
  }
  return faults;
}

const cases = [];
fs.readFileSync(table, 'utf8').split('\n').forEach((text, i) => {
  const line = i + 1, words = text.trim().split(/\s+/);
  if (!text.trim() || text.startsWith('#')) return;
  if (words[0] === 'case') {
    cases.push({ name: words.slice(1).join(' '), steps: [] });
    return;
  }
  if (!cases.length) throw new Error(`${table}:${line}: a step before any case`);
  const [time, op, third, fourth] = words;
  const step = { line, time: Number(time), op };
  if (third === '=') step.expected = Number(fourth);
  else if (third !== undefined) step.arg = Number(third);
  cases[cases.length - 1].steps.push(step);
});
if (cases.length === 0) throw new Error(`${table} holds no case`);
const faults = cases.flatMap((c) => run(c.name, c.steps));
if (faults.length) {
  console.error(faults.join('\n'));
  process.exit(1);
}
console.log("PASS");
