#!/usr/bin/env python3
"""Writes the page's service worker: the template with the build's version
and the lists of files it keeps.

    service_worker.py TEMPLATE SITE_DIR OUT --release VERSION --files NAME... --on-demand NAME... --later NAME...

The version is the release's (so a cache names the release it holds)
followed by a digest of every listed file's name and content and of the
template itself, so any change to any of them makes a new cache, and an
unchanged build keeps its cache (and its worker) as they are."""
import argparse
import hashlib
import json
import pathlib


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('template', type=pathlib.Path)
    parser.add_argument('site', type=pathlib.Path)
    parser.add_argument('out', type=pathlib.Path)
    parser.add_argument('--release', required=True)
    parser.add_argument('--files', nargs='+', required=True)
    parser.add_argument('--on-demand', nargs='*', default=[])
    parser.add_argument('--later', nargs='*', default=[])
    args = parser.parse_args()

    template = args.template.read_text(encoding='utf-8')
    digest = hashlib.sha256(template.encode('utf-8'))
    for name in sorted(set(args.files) | set(args.on_demand) | set(args.later)):
        digest.update(name.encode('utf-8') + b'\0')
        digest.update(hashlib.sha256((args.site / name).read_bytes()).digest())

    def listed(names):
        return ', '.join(json.dumps(n) for n in names)

    worker = template
    for mark, value in (('@VERSION@', f'{args.release}-{digest.hexdigest()[:16]}'), ('@FILES@', listed(args.files)),
                        ('@ON_DEMAND@', listed(args.on_demand)), ('@LATER@', listed(args.later))):
        if mark not in worker:
            raise SystemExit(f'service_worker.py: {args.template} has no {mark}')
        worker = worker.replace(mark, value)
    args.out.write_text(worker, encoding='utf-8')


if __name__ == '__main__':
    main()
