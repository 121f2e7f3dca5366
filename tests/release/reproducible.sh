# Two builds of this source give a release's files as the same bytes. The
# first is the test suite's own: the desktop build, the web folder and the
# Windows build that the suite tests, made in the checkout by make in the
# caller's environment, and packed here as a release packs them
# (tools/release/pack.sh). The second is a release build of the checkout's
# files (tools/release/build.sh) in a folder of its own, later, with another
# umask, time zone and locale. Each file is compared, diffoscope's summary
# shown for any that differs. The .deb, the web zip and the single file, and
# the Windows zip where SDL for Windows is built already; an edition that the
# suite has not built here (or not as a release builds it: another compiler,
# build type or flags; or a web folder with files left by an older build) is
# built a first time by the release's script too.
# `make release` compares two release builds of every file.
#
#   bash reproducible.sh WORK_DIR HOST_BUILD [--web SITE] [--windows WINDOWS_BUILD] [--sdl SDL_DIR]
#
# HOST_BUILD: the suite's desktop build. --web, --windows: the suite's web
# folder and Windows build, brought up to date before this test. --sdl: SDL
# for Windows built already, which both Windows builds share.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
WORK=$1
HOST=$2
shift 2
SITE=""
WINDOWS=""
SDL=""
while [ $# -gt 0 ]; do
  case $1 in
    --web) SITE=$2; shift 2 ;;
    --windows) WINDOWS=$2; shift 2 ;;
    --sdl) SDL=$2; shift 2 ;;
    *) echo "reproducible.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
BUILD="$ROOT/tools/release/build.sh"
JOBS=${KELDA_RELEASE_JOBS:-$(nproc)}
fail() { echo "FAIL: $*"; exit 1; }

wanted=(deb web html)
sdl_args=()
if [ -n "$SDL" ] && ls "$SDL"/.built-* >/dev/null 2>&1; then
  wanted+=(windows)
  sdl_args=(--sdl "$SDL")
else
  echo "No SDL for Windows built here: the Windows zip is not compared"
fi
only=$(IFS=,; echo "${wanted[*]}")
rm -rf "$WORK"
mkdir -p "$WORK/suite"

# The release build, elsewhere and otherwise than the suite's.
(umask 077; export TZ=Pacific/Kiritimati LC_ALL=C LANG=C
 bash "$BUILD" "$WORK/release/in/another/folder" "$WORK/release-out" --tree --jobs "$JOBS" --only "$only" "${sdl_args[@]}") \
  >"$WORK/release.log" 2>&1 || { tail -n 40 "$WORK/release.log"; fail "the release build"; }
VERSION=$(cat "$WORK/release/in/another/folder/version")
release_build="$WORK/release/in/another/folder/kelda-$VERSION/build"

# What shapes the desktop program and its package: the suite's build is
# compared only when it is configured as a release's.
shaping() {
  grep -E '^(CMAKE_(BUILD_TYPE|C_COMPILER|CXX_COMPILER|C_FLAGS|CXX_FLAGS|EXE_LINKER_FLAGS)[A-Z_]*|CMAKE_INSTALL_PREFIX|KELDA_(DESKTOP_SYSTEM|SANITIZE|FUZZ|BENCH)):' \
    "$1/CMakeCache.txt" | LC_ALL=C sort
}
pack=()
first=()
if shaping "$HOST" >"$WORK/suite.cache" && shaping "$release_build" >"$WORK/release.cache" &&
   cmp -s "$WORK/suite.cache" "$WORK/release.cache"; then
  pack+=(--deb "$HOST")
else
  echo "The suite's build $HOST is not configured as a release's ($(diff "$WORK/release.cache" "$WORK/suite.cache" |
        sed -n 's/^> //p' | tr '\n' ' ')): the .deb is built for a release a first time too"
  first+=(deb)
fi
# A web folder that an older build has left files in (a picture set's file
# is named after its digest) holds more than a fresh build's: then it is not
# compared, and the web edition is built for a release a first time too.
files() { (cd "$1" && find . -type f | LC_ALL=C sort); }
left=""
if [ -n "$SITE" ]; then
  left=$(LC_ALL=C comm -23 <(files "$SITE") <(files "$WORK/release/in/another/folder/kelda-$VERSION/build-web"))
fi
if [ -n "$SITE" ] && [ -z "$left" ]; then
  pack+=(--web "$SITE" --html "$SITE")
else
  [ -z "$left" ] || echo "The web folder $SITE holds files that a fresh build does not make, left by an older one" \
                         "($(echo $left)): the web edition is built for a release a first time too"
  first+=(web html)
fi
if [ ${#sdl_args[@]} -gt 0 ]; then
  if [ -n "$WINDOWS" ]; then pack+=(--windows "$WINDOWS"); else first+=(windows); fi
fi

if [ ${#first[@]} -gt 0 ]; then
  bash "$BUILD" "$WORK/first" "$WORK/first-out" --tree --jobs "$JOBS" --only "$(IFS=,; echo "${first[*]}")" \
    "${sdl_args[@]}" >"$WORK/first.log" 2>&1 || { tail -n 40 "$WORK/first.log"; fail "the first release build"; }
  cp "$WORK/first-out"/kelda* "$WORK/suite/"
fi
# The suite's builds, packed with the release build's time, the commit's.
SOURCE_DATE_EPOCH=$(cat "$WORK/release/in/another/folder/source-date-epoch") \
  bash "$ROOT/tools/release/pack.sh" "$WORK/suite" "$VERSION" "${pack[@]}" >"$WORK/pack.log" 2>&1 ||
  { cat "$WORK/pack.log"; fail "packing the suite's builds"; }
echo "The suite's builds ($([ ${#pack[@]} -gt 0 ] && echo "${pack[*]}" || echo none)) against a release build of $only"
bash "$ROOT/tools/release/same_bytes.sh" "$WORK/suite" "$WORK/release-out" || fail "the two builds differ"
echo "PASS"
