#!/usr/bin/env python3
"""Writes the module's Asyncify only-list: the patterns of asyncify_only.txt
that match a function of the module as the optimiser leaves it, one a line
(emcc's response-file form), from a build of the same module that keeps its
function names. A pattern that matches none names a function inlined into its
caller, which the list covers already; passing it on would only draw a
warning from the linker.

    asyncify_list.py LIST NAMED.wasm OUTPUT
"""
import re
import sys


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def function_names(path):
    """The names in the wasm file's "name" section (function names)."""
    data = open(path, 'rb').read()
    if data[:4] != b'\0asm':
        sys.exit(f'asyncify_list: {path} is not a wasm file')
    at, names = 8, []
    while at < len(data):
        kind = data[at]
        size, at = leb(data, at + 1)
        end = at + size
        if kind == 0:
            length, p = leb(data, at)
            if data[p:p + length] == b'name':
                p += length
                while p < end:
                    sub, p = leb(data, p)
                    sub_size, p = leb(data, p)
                    if sub == 1:
                        count, q = leb(data, p)
                        for _ in range(count):
                            _, q = leb(data, q)
                            n, q = leb(data, q)
                            names.append(data[q:q + n].decode('utf-8', 'replace'))
                            q += n
                    p += sub_size
        at = end
    if not names:
        sys.exit(f'asyncify_list: {path} keeps no function names')
    return names


def patterns(path):
    out = []
    for line in open(path, encoding='utf-8'):
        line = line.split('#', 1)[0].strip()
        if line:
            out.append(line)
    return out


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    listed, named, output = sys.argv[1:]
    names = function_names(named)
    kept = []
    for pattern in patterns(listed):
        # '*' alone is special, as Asyncify's own matching has it.
        rx = re.compile('.*'.join(re.escape(part) for part in pattern.split('*')) + r'\Z', re.S)
        if any(rx.match(n) for n in names):
            kept.append(pattern)
    with open(output, 'w', encoding='utf-8') as f:
        f.write(''.join(p + '\n' for p in kept))


if __name__ == '__main__':
    main()
