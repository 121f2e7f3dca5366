#!/usr/bin/env bash
# Builds a release's files from one source, the same bytes wherever and
# whenever it runs: the builder's umask, time zone and locale are set here,
# every file's time is the source's commit time (SOURCE_DATE_EPOCH), and
# the programs carry no folder of the build (see CMakeLists.txt).
#
#   bash tools/release/build.sh WORK OUT (--commit COMMIT | --tree) [--jobs N] [--sdl DIR] [--only LIST]
#
# --commit: the source is what `git archive` gives of COMMIT, packed as
# OUT/kelda-<version>.tar.gz, and every edition is built from that tarball
# unpacked, so that a build from it can lack nothing. --tree: the source is
# this checkout's files as they stand (the tests' way: no tarball then).
# WORK is emptied and holds the builds; OUT gets the files:
#
#   kelda_<version>-1_amd64.deb       (deb)      the Debian package
#   kelda-<version>-windows-x64.zip   (windows)  the Windows program's zip
#   kelda-<version>-web.zip           (web)      the web folder, as a host serves it
#   kelda-<version>.html              (html)     the web edition in one file
#   kelda-<version>.tar.gz            (source)   with --commit
#   SHA256SUMS                                   of them all
#
# WORK/version and WORK/source-date-epoch say which version was built, and
# with what time.
# --only names the editions to build (a comma-separated list of the words
# above); the default is all. --sdl DIR: SDL for Windows built already
# (tools/windows/sdl.sh's OUT/sdl), copied rather than built again.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK=$1
OUT=$2
shift 2
COMMIT=""
TREE=no
JOBS=$(nproc)
SDL=""
ONLY="source,deb,windows,web,html"
while [ $# -gt 0 ]; do
  case $1 in
    --commit) COMMIT=$2; shift 2 ;;
    --tree) TREE=yes; shift ;;
    --jobs) JOBS=$2; shift 2 ;;
    --sdl) SDL=$2; shift 2 ;;
    --only) ONLY=$2; shift 2 ;;
    *) echo "build.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$COMMIT" ] || [ $TREE = yes ] || { echo "build.sh: --commit COMMIT or --tree" >&2; exit 2; }
wanted() { [[ ",$ONLY," == *",$1,"* ]]; }
say() { echo "release: $*"; }
fail() { echo "release: FAILED: $*" >&2; exit 1; }

# The same environment for every build.
umask 022
export TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8
unset LANGUAGE
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

git_here() { git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; }
if [ -n "$COMMIT" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$ROOT" log -1 --format=%ct "$COMMIT")
elif git_here; then
  SOURCE_DATE_EPOCH=$(git -C "$ROOT" log -1 --format=%ct HEAD)
else
  SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(stat -c %Y "$ROOT/CMakeLists.txt")}
fi
export SOURCE_DATE_EPOCH

rm -rf "$WORK"
mkdir -p "$WORK" "$OUT"
WORK=$(cd "$WORK" && pwd)
OUT=$(cd "$OUT" && pwd)

# The source, and the version that its CMakeLists.txt gives.
if [ -n "$COMMIT" ]; then
  VERSION=$(git -C "$ROOT" show "$COMMIT:CMakeLists.txt" | sed -nE 's/^project\(kelda VERSION ([0-9.]+) .*/\1/p')
  [ -n "$VERSION" ] || fail "no project(kelda VERSION ...) in $COMMIT's CMakeLists.txt"
  tarball="$OUT/kelda-$VERSION.tar.gz"
  git -C "$ROOT" -c tar.umask=022 archive --format=tar --prefix="kelda-$VERSION/" "$COMMIT" | gzip -9n >"$tarball"
  tar -xzf "$tarball" -C "$WORK"
  wanted source || rm -f "$tarball"
else
  VERSION=$(sed -nE 's/^project\(kelda VERSION ([0-9.]+) .*/\1/p' "$ROOT/CMakeLists.txt")
  mkdir -p "$WORK/kelda-$VERSION"
  if git_here; then
    (cd "$ROOT" && git ls-files --cached --others --exclude-standard -z | tar --null -cf - -T -)
  else
    (cd "$ROOT" && tar --exclude='./build*' --exclude='./release' --exclude='node_modules' -cf - .)
  fi | tar -xf - -C "$WORK/kelda-$VERSION"
fi
S="$WORK/kelda-$VERSION"
say "Kelda $VERSION from $([ -n "$COMMIT" ] && git -C "$ROOT" rev-parse --short "$COMMIT" || echo "this tree"), dated $(date -u -d "@$SOURCE_DATE_EPOCH" +%F\ %T) UTC"

run() {
  local log=$1
  shift
  "$@" >>"$WORK/$log.log" 2>&1 || fail "$* (the log: $WORK/$log.log)$(echo; tail -n 30 "$WORK/$log.log")"
}

# The desktop build: the .deb, and the asset embedder for the other editions.
say "desktop build"
run desktop cmake -S "$S" -B "$S/build" -DKELDA_TESTS=OFF -DKELDA_ASSET_TOOLS=OFF
run desktop cmake --build "$S/build" -j "$JOBS"
built=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$S/build/CMakeCache.txt")
[ "$built" = "$VERSION" ] || fail "the build's version is $built, CMakeLists.txt's $VERSION"
pack=()
if wanted deb; then pack+=(--deb "$S/build"); fi

if wanted web || wanted html; then
  say "web build"
  run web emcmake cmake -S "$S" -B "$S/build-emscripten" -DCMAKE_BUILD_TYPE=Release \
    -DKELDA_EMBED="$S/build/kelda-embed" -DKELDA_WEB_SITE="$S/build-web"
  run web cmake --build "$S/build-emscripten" -j "$JOBS"
  if wanted web; then pack+=(--web "$S/build-web"); fi
  if wanted html; then pack+=(--html "$S/build-web"); fi
fi

if wanted windows; then
  say "Windows build"
  mkdir -p "$S/build-windows"
  if [ -n "$SDL" ] && ls "$SDL"/.built-* >/dev/null 2>&1; then
    cp -a "$SDL" "$S/build-windows/sdl"
  fi
  run windows bash "$S/tools/windows/sdl.sh" "$S/build-windows" "$JOBS"
  run windows cmake -S "$S" -B "$S/build-windows" -DCMAKE_TOOLCHAIN_FILE="$S/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$S/build-windows/sdl" -DKELDA_TESTS=OFF \
    -DKELDA_ASSET_TOOLS=OFF -DKELDA_EMBED="$S/build/kelda-embed"
  run windows cmake --build "$S/build-windows" -j "$JOBS"
  pack+=(--windows "$S/build-windows")
fi

# The files and their SHA256SUMS, packed as the test suite packs its own
# builds to compare them.
run pack bash "$S/tools/release/pack.sh" "$OUT" "$VERSION" "${pack[@]}"
echo "$VERSION" >"$WORK/version"
echo "$SOURCE_DATE_EPOCH" >"$WORK/source-date-epoch"
say "written to $OUT:"
(cd "$OUT" && ls -l | tail -n +2)
