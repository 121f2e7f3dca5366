#!/usr/bin/env python3
"""Writes the page as it is served: index.html without its comments, which
every first visit would otherwise fetch before the first frame.

    page_comments.py IN OUT

Left out: each line of a script that holds a comment and nothing else
(`// ...`), and each comment in a style (`/* ... */`). The page's scripts
have no string or template that spans lines, so a line that starts with //
is always a comment; nothing else is touched."""
import re
import sys


def strip(page):
    def style(match):
        return re.sub(r'[ \t]*/\*.*?\*/[ \t]*\n?', '', match.group(0), flags=re.S)

    def script(match):
        return re.sub(r'(?m)^[ \t]*//.*\n', '', match.group(0))

    page = re.sub(r'<style>.*?</style>', style, page, flags=re.S)
    return re.sub(r'<script\b[^>]*>.*?</script>', script, page, flags=re.S)


def main():
    source, out = sys.argv[1:3]
    with open(source, encoding='utf-8') as f:
        page = f.read()
    with open(out, 'w', encoding='utf-8', newline='\n') as f:
        f.write(strip(page))


if __name__ == '__main__':
    main()
