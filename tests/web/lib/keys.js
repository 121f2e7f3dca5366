// The virtual-key codes that the tests press, by name, read from the header
// that the game itself takes them from (src/toolkit/virtual_keys.h), so that
// they are written in one place: { SPACE, LEFT, RIGHT, P, S }.
'use strict';
const fs = require('fs');
const path = require('path');

const header = fs.readFileSync(path.join(__dirname, '..', '..', '..', 'src', 'toolkit', 'virtual_keys.h'), 'utf8');
const keys = {};
for (const [, name, code] of header.matchAll(/^constexpr int k(\w+) = (\d+);/gm)) keys[name.toUpperCase()] = Number(code);
for (const name of ['SPACE', 'LEFT', 'RIGHT', 'P', 'S'])
  if (!Number.isInteger(keys[name])) throw new Error(`virtual_keys.h has no k${name[0]}${name.slice(1).toLowerCase()}`);

module.exports = Object.freeze(keys);
