#!/usr/bin/env python3
"""Packs the built page into one self-contained file that plays when opened
from disk (file://), with no server and no network: the script inline, and
the module, the cues, the icon and the picture sets inside as base64, each in
an element that is never run, which the script's keldaFetch reads in place
of fetching the file, and the start-up picture as a data address. What only a served page can use (the manifest, the
service worker) is left out. The notices of the parts of others that the
module holds (SITE_DIR/NOTICES.txt) go at the end as a comment.

    single_file.py SITE_DIR OUT --inside NAME... --start-up PICTURE --notices NAME

The page (SITE_DIR/index.html) marks what changes: each marked line must be
there, so that a change to the page cannot silently break the packing."""
import argparse
import base64
import html
import pathlib
import re


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('site', type=pathlib.Path)
    parser.add_argument('out', type=pathlib.Path)
    parser.add_argument('--inside', nargs='+', required=True)
    parser.add_argument('--start-up', required=True)
    parser.add_argument('--notices', required=True)
    args = parser.parse_args()

    page = (args.site / 'index.html').read_text(encoding='utf-8')
    script = (args.site / 'kelda.js').read_text(encoding='utf-8')
    if re.search(r'</script', script, re.IGNORECASE):
        raise SystemExit('single_file.py: kelda.js holds "</script", which would end its tag')
    icon = base64.b64encode((args.site / 'favicon.ico').read_bytes()).decode('ascii')
    inside = '\n'.join(f'<script type="application/octet-stream" data-kelda-file="{html.escape(name)}">'
                       f'{base64.b64encode((args.site / name).read_bytes()).decode("ascii")}</script>'
                       for name in args.inside)

    def replace(pattern, by):
        nonlocal page
        page, n = re.subn(pattern, lambda _: by, page, flags=re.DOTALL)
        if n != 1:
            raise SystemExit(f'single_file.py: index.html has {n} places for {pattern!r}, not one')

    replace(r'<link rel="icon" href="favicon.ico">', f'<link rel="icon" href="data:image/x-icon;base64,{icon}">')
    # The start-up picture, shown while the module compiles, inside too.
    start_up = base64.b64encode((args.site / args.start_up).read_bytes()).decode('ascii')
    replace(f'data-src="{re.escape(args.start_up)}"', f'data-src="data:image/png;base64,{start_up}"')
    replace(r'<script id="kelda-ahead">.*?</script>\n', '')
    replace(r'<link rel="manifest"[^>]*>\n', '')
    replace(r'<link rel="apple-touch-icon"[^>]*>\n', '')
    replace(r'<script id="kelda-early">.*?</script>', inside)
    replace(r'<script id="kelda-offline">.*?</script>\n', '')
    replace(r'<script src="kelda.js" async fetchpriority="high"></script>', f'<script>\n{script}\n</script>')
    notices = (args.site / args.notices).read_text(encoding='utf-8').replace('-->', '-- >')
    page = page.rstrip('\n') + f'\n<!--\n{notices}\n-->\n'
    args.out.write_text(page, encoding='utf-8')


if __name__ == '__main__':
    main()
