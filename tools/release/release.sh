#!/usr/bin/env bash
# `make release`: this checkout's commit (HEAD) turned into a release in
# release/kelda-<version>/, every file checked first:
#
#   1. built twice from the commit's source tarball (tools/release/build.sh),
#      the second time in another folder, later, with another umask, time
#      zone and locale: every file must be the same bytes, and where one is
#      not, diffoscope's summary of the difference is shown;
#   2. each file used as its user would: SHA256SUMS with `sha256sum -c`; the
#      .deb unpacked into a throwaway root and the game started from there
#      under Xvfb; the Windows zip unpacked and the game started under Wine;
#      the web zip unpacked, served and played in Chromium; the single file
#      played from disk in Chromium; the tarball unpacked into an empty
#      folder and `make check`ed there.
#
#   bash tools/release/release.sh [--jobs N] [--sdl DIR] [--work DIR]
#
# --sdl: SDL for Windows built already ($(BUILD_WINDOWS)/sdl), copied into
# each build rather than built again. --work: the scratch folder (default
# build-release/). Uncommitted changes are not in a release: it is of the
# commit alone.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
JOBS=$(nproc)
SDL=""
WORK="$ROOT/build-release"
while [ $# -gt 0 ]; do
  case $1 in
    --jobs) JOBS=$2; shift 2 ;;
    --sdl) SDL=$2; shift 2 ;;
    --work) WORK=$2; shift 2 ;;
    *) echo "release.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
say() { echo "release: $*"; }
fail() { echo "release: FAILED: $*" >&2; exit 1; }
umask 022  # the release's files readable by all, whatever the caller's umask
git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1 || fail "a release is made from a git checkout"
COMMIT=$(git -C "$ROOT" rev-parse HEAD)
if [ -n "$(git -C "$ROOT" status --porcelain --untracked-files=no)" ]; then
  say "note: this checkout has uncommitted changes; the release is of commit ${COMMIT:0:12} alone"
fi
started=$(date +%s)
rm -rf "$WORK"
mkdir -p "$WORK"
WORK=$(cd "$WORK" && pwd)
sdl_args=()
[ -z "$SDL" ] || sdl_args=(--sdl "$SDL")

# 1. Twice, and the same bytes.
first_started=$(date +%s)
bash "$ROOT/tools/release/build.sh" "$WORK/first" "$WORK/first-out" --commit "$COMMIT" --jobs "$JOBS" "${sdl_args[@]}"
first_seconds=$(($(date +%s) - first_started))
VERSION=$(cat "$WORK/first/version")
say "building again elsewhere, with umask 077, time zone UTC+14 and the C locale"
(umask 077; export TZ=Pacific/Kiritimati LC_ALL=C LANG=C
 bash "$ROOT/tools/release/build.sh" "$WORK/again/in/another/folder" "$WORK/again-out" --commit "$COMMIT" \
   --jobs "$JOBS" "${sdl_args[@]}") >"$WORK/again.log" 2>&1 || { tail -n 40 "$WORK/again.log" >&2; fail "the second build"; }
bash "$ROOT/tools/release/same_bytes.sh" "$WORK/first-out" "$WORK/again-out" ||
  fail "two builds of one commit are not the same bytes"

# 2. Each file as its user would use it.
OUT="$WORK/first-out"
HOST="$WORK/first/kelda-$VERSION/build"
CHECKS="$WORK/checks"
mkdir -p "$CHECKS"
check() {
  local what=$1
  shift
  say "check: $what"
  "$@" >"$CHECKS/$what.log" 2>&1 || { tail -n 40 "$CHECKS/$what.log" >&2; fail "$what (the log: $CHECKS/$what.log)"; }
}
check checksums sh -c "cd '$OUT' && sha256sum -c SHA256SUMS"
check deb bash "$ROOT/tests/release/check_deb.sh" "$OUT/kelda_$VERSION-1_amd64.deb" "$CHECKS/deb" "$HOST"

unzipped() {  # unpacks zip $1 into folder $2, which must then hold kelda-<version>/ alone
  rm -rf "$2" && mkdir -p "$2" && (cd "$2" && python3 -m zipfile -e "$1" .) &&
    [ "$(ls "$2")" = "kelda-$VERSION" ] || fail "$(basename "$1") does not unpack into one folder kelda-$VERSION"
}
unzipped "$OUT/kelda-$VERSION-windows-x64.zip" "$CHECKS/windows-zip"
check windows bash "$ROOT/tests/windows/startup_and_close.sh" "$CHECKS/windows-zip/kelda-$VERSION" "$HOST" \
  "$CHECKS/windows" "$CHECKS/wine-prefix"
unzipped "$OUT/kelda-$VERSION-web.zip" "$CHECKS/web-zip"
check web node "$ROOT/tests/web/play.js" "$CHECKS/web-zip/kelda-$VERSION" "$HOST/kelda-replay" "$CHECKS/web" chromium
# The single file's test takes kelda.html alone from the folder it is given
# into an empty one, and plays it from there.
cp -a "$CHECKS/web-zip/kelda-$VERSION" "$CHECKS/html"
cp "$OUT/kelda-$VERSION.html" "$CHECKS/html/kelda.html"
check html node "$ROOT/tests/web/single_file.js" "$CHECKS/html" "$HOST/kelda-replay" "$CHECKS/html-run" chromium
mkdir -p "$CHECKS/source"
tar -xzf "$OUT/kelda-$VERSION.tar.gz" -C "$CHECKS/source"
[ "$(ls "$CHECKS/source")" = "kelda-$VERSION" ] || fail "the tarball does not unpack into one folder kelda-$VERSION"
check source make -C "$CHECKS/source/kelda-$VERSION" check JOBS="$JOBS"

# The release's folder.
DEST="$ROOT/release/kelda-$VERSION"
rm -rf "$DEST"
mkdir -p "$DEST"
cp "$OUT"/* "$DEST/"
seconds=$(($(date +%s) - started))
{ echo "version $VERSION"
  echo "commit $COMMIT"
  echo "one build $first_seconds s"
  echo "release $seconds s"
  (cd "$DEST" && for f in $(ls | LC_ALL=C sort); do echo "size $f $(stat -c %s "$f")"; done)
} >"$WORK/figures.txt"
say "Kelda $VERSION in $DEST, checked, in $seconds s (one build: $first_seconds s):"
(cd "$DEST" && ls -l | tail -n +2)
