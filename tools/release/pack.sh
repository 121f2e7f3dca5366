#!/usr/bin/env bash
# Packs a release's files from the builds that make them, the same bytes
# from the same builds whenever and by whomever it runs: every file's time
# is SOURCE_DATE_EPOCH (the caller's: the commit's time), the permissions
# are the release's whatever the caller's umask. tools/release/build.sh packs
# its builds with it, and the reproducibility test the test suite's own.
#
#   bash tools/release/pack.sh OUT VERSION [--deb BUILD] [--web SITE] [--html SITE] [--windows WINDOWS_BUILD]
#
# --deb: kelda_<version>-1_amd64.deb, made by CPack from the desktop build
# BUILD. --web: kelda-<version>-web.zip, the web folder SITE as a host serves
# it (its single file left out). --html: kelda-<version>.html, SITE's single
# file. --windows:
# kelda-<version>-windows-x64.zip as the Windows build wrote it, dated
# SOURCE_DATE_EPOCH (a build made without it dates its zip 1980).
# Then OUT/SHA256SUMS, of every file in OUT.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=$1
VERSION=$2
shift 2
[ -n "${SOURCE_DATE_EPOCH:-}" ] || { echo "pack.sh: SOURCE_DATE_EPOCH is not set" >&2; exit 2; }
umask 022
export TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8
mkdir -p "$OUT"
while [ $# -gt 0 ]; do
  case $1 in
    --deb)
      scratch=$(mktemp -d)
      cpack -G DEB --config "$2/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
        { cat "$scratch/cpack.log" >&2; rm -rf "$scratch"; echo "pack.sh: cpack failed in $2" >&2; exit 1; }
      cp "$scratch/kelda_$VERSION-1_amd64.deb" "$OUT/"
      rm -rf "$scratch" ;;
    --web)
      python3 "$HERE/zip_folder.py" "$OUT/kelda-$VERSION-web.zip" "kelda-$VERSION" "$2" --exclude kelda.html ;;
    --html)
      cp "$2/kelda.html" "$OUT/kelda-$VERSION.html" ;;
    --windows)
      python3 "$HERE/zip_folder.py" "$OUT/kelda-$VERSION-windows-x64.zip" --redate "$2/kelda-$VERSION-windows-x64.zip" ;;
    *) echo "pack.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done
(cd "$OUT" && rm -f SHA256SUMS && sha256sum $(ls | LC_ALL=C sort) >SHA256SUMS.part && mv SHA256SUMS.part SHA256SUMS)
