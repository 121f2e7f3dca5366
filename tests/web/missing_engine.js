// An engine that is not installed fails its tests, naming the Debian package
// to install, and never passes or skips them: a browser test is run as
// usual with no program of the engine to be found (an empty PATH, none of
// the settings that name one).
'use strict';
const { spawnSync } = require('child_process');
const path = require('path');

const PACKAGES = { chromium: 'chromium', firefox: 'firefox-esr', webkit: 'webkit2gtk-driver' };
const [site, replay, work, engine = 'chromium'] = process.argv.slice(2);

const env = { ...process.env, PATH: '/nonexistent' };
for (const name of ['CHROME_PATH', 'FIREFOX_PATH', 'WEBKIT_BROWSER']) delete env[name];
const r = spawnSync(process.execPath, [path.join(__dirname, 'first_frame.js'), site, replay, work, engine],
                    { env, encoding: 'utf8', timeout: 60000 });
const said = `${r.stdout}${r.stderr}`;
const failures = [];
if (r.status !== 1) failures.push(`with no ${engine} the test ended with ${r.status === null ? r.signal : r.status}, not 1`);
if (!said.includes(`install Debian's ${PACKAGES[engine]} package`))
  failures.push(`with no ${engine} the test does not name the package ${PACKAGES[engine]}: ${said.trim()}`);
if (/PASS/.test(said)) failures.push(`with no ${engine} the test passed: ${said.trim()}`);
for (const f of failures) console.error(`FAIL: ${f}`);
if (failures.length) process.exit(1);
console.log(`PASS (${engine}: "${said.match(/no .*package[^\n]*/)[0]}")`);
