#!/usr/bin/env python3
"""Writes a zip that is the same bytes whenever it is made from the same
files: every file of a folder under one top folder, in sorted order, with
fixed times and permissions, whatever the build machine's clock, umask or
file system gave them.

    zip_folder.py OUT.zip TOP FOLDER [--crlf NAME...] [--exclude NAME...]
    zip_folder.py OUT.zip --redate IN.zip

TOP is the folder the zip unpacks into (kelda-<version>), so that a player's
downloads get one folder, not loose files. Every entry is dated
SOURCE_DATE_EPOCH (the release's commit time; 1980-01-01, the earliest a zip
can say, when it is unset), files 0644, programs 0755, folders 0755. Files
named after --crlf (names relative to FOLDER) are text for Windows: their
line ends are written as CR LF. Names after --exclude are left out.

--redate writes a zip that this script made (IN.zip) again, its entries as
they are and each dated SOURCE_DATE_EPOCH: a build that made its zip with
no SOURCE_DATE_EPOCH (dated 1980) gives then the bytes that a release's
build of the same files gives."""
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


def when_made():
    epoch = int(os.environ.get('SOURCE_DATE_EPOCH', '315532800'))
    return time.gmtime(max(epoch, 315532800))[:6]


def write_zip(out, when, entries):
    """Writes OUT from ENTRIES, (name, mode, data) in the order given,
    folders' names ending in '/'."""
    tmp = out.with_name(out.name + '.part')
    with zipfile.ZipFile(tmp, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, mode, data in entries:
            if name.endswith('/'):
                z.writestr(entry(name, when, mode), b'')
            else:
                z.writestr(entry(name, when, mode), data, zipfile.ZIP_DEFLATED, 9)
    tmp.replace(out)


def folder_entries(top, folder, crlf, exclude):
    files, folders = [], set()
    for path in folder.rglob('*'):
        name = path.relative_to(folder).as_posix()
        if name in exclude or any(name.startswith(x + '/') for x in exclude):
            continue
        if path.is_dir():
            folders.add(name)
        elif path.is_file():
            files.append(name)
        else:
            sys.exit(f'zip_folder.py: {path} is neither a file nor a folder')
    for name in crlf:
        if name not in files:
            sys.exit(f'zip_folder.py: no {name} in {folder} to write with CR LF')
    entries = [(top + '/', 0o040755, b'')]
    entries += [(f'{top}/{name}/', 0o040755, b'') for name in sorted(folders)]
    for name in sorted(files):
        path = folder / name
        data = path.read_bytes()
        if name in crlf:
            data = data.replace(b'\r\n', b'\n').replace(b'\n', b'\r\n')
        mode = 0o100755 if os.access(path, os.X_OK) and name.endswith('.exe') else 0o100644
        entries.append((f'{top}/{name}', mode, data))
    return entries


def zip_entries(path):
    with zipfile.ZipFile(path) as z:
        return [(i.filename, i.external_attr >> 16, z.read(i)) for i in z.infolist()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('out', type=pathlib.Path)
    parser.add_argument('top', nargs='?')
    parser.add_argument('folder', type=pathlib.Path, nargs='?')
    parser.add_argument('--crlf', nargs='*', default=[])
    parser.add_argument('--exclude', nargs='*', default=[])
    parser.add_argument('--redate', type=pathlib.Path)
    args = parser.parse_args()
    if args.redate:
        if args.top or args.crlf or args.exclude:
            parser.error('--redate takes the zip to date alone')
        entries = zip_entries(args.redate)
    elif args.folder:
        entries = folder_entries(args.top, args.folder, args.crlf, args.exclude)
    else:
        parser.error('TOP and FOLDER, or --redate IN.zip')
    write_zip(args.out, when_made(), entries)


if __name__ == '__main__':
    main()
