#!/usr/bin/env python3
"""Writes a zip that is the same bytes whenever it is made from the same
files: every file of a folder under one top folder, in sorted order, with
fixed times and permissions, whatever the build machine's clock, umask or
file system gave them.

    zip_folder.py OUT.zip TOP FOLDER [--crlf NAME...] [--exclude NAME...]

TOP is the folder the zip unpacks into (kelda-<version>), so that a player's
downloads get one folder, not loose files. Every entry is dated
SOURCE_DATE_EPOCH (the release's commit time; 1980-01-01, the earliest a zip
can say, when it is unset), files 0644, programs 0755, folders 0755. Files
named after --crlf (names relative to FOLDER) are text for Windows: their
line ends are written as CR LF. Names after --exclude are left out."""
import argparse
import os
import pathlib
import sys
import time
import zipfile


def entry(name, when, mode):
    info = zipfile.ZipInfo(name, date_time=when)
    info.create_system = 3  # Unix, so that the permissions below are read
    info.external_attr = mode << 16
    return info


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('out', type=pathlib.Path)
    parser.add_argument('top')
    parser.add_argument('folder', type=pathlib.Path)
    parser.add_argument('--crlf', nargs='*', default=[])
    parser.add_argument('--exclude', nargs='*', default=[])
    args = parser.parse_args()

    epoch = int(os.environ.get('SOURCE_DATE_EPOCH', '315532800'))
    when = time.gmtime(max(epoch, 315532800))[:6]

    files, folders = [], set()
    for path in args.folder.rglob('*'):
        name = path.relative_to(args.folder).as_posix()
        if name in args.exclude or any(name.startswith(x + '/') for x in args.exclude):
            continue
        if path.is_dir():
            folders.add(name)
        elif path.is_file():
            files.append(name)
        else:
            sys.exit(f'zip_folder.py: {path} is neither a file nor a folder')
    for name in args.crlf:
        if name not in files:
            sys.exit(f'zip_folder.py: no {name} in {args.folder} to write with CR LF')

    tmp = args.out.with_name(args.out.name + '.part')
    with zipfile.ZipFile(tmp, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr(entry(args.top + '/', when, 0o040755), b'')
        for name in sorted(folders):
            z.writestr(entry(f'{args.top}/{name}/', when, 0o040755), b'')
        for name in sorted(files):
            path = args.folder / name
            data = path.read_bytes()
            if name in args.crlf:
                data = data.replace(b'\r\n', b'\n').replace(b'\n', b'\r\n')
            mode = 0o100755 if os.access(path, os.X_OK) and name.endswith('.exe') else 0o100644
            z.writestr(entry(f'{args.top}/{name}', when, mode), data, zipfile.ZIP_DEFLATED, 9)
    tmp.replace(args.out)


if __name__ == '__main__':
    main()
