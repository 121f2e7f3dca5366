# A new version written in CMakeLists.txt alone reaches every place that
# carries one: in a scratch copy of the source, the version is bumped in
# project() alone and the builds configured (the desktop's, the web
# edition's where Emscripten is here, the Windows edition's where its SDL is
# built); the version check then names NEWS.md, and NEWS.md alone, as the
# file to write. With the new release's news at NEWS.md's top, every place
# agrees: the manual page, the AppStream releases, the Debian changelog and
# package, the page's build name and its service worker's cache, the Windows
# manifest, version resource and zip.
#
#   bash version_bump.sh SOURCE_DIR WORK_DIR HOST_BUILD [WINDOWS_SDL_DIR]
set -euo pipefail
SOURCE=$(cd "$1" && pwd)
WORK=$2
HOST_BUILD=$3
SDL=${4:-}
HERE=$(cd "$(dirname "$0")" && pwd)
NEW=9.8.7
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$WORK"
mkdir -p "$WORK/src"
if git -C "$SOURCE" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$SOURCE" && git ls-files --cached --others --exclude-standard -z | tar --null -cf - -T -) | tar -C "$WORK/src" -xf -
else
  (cd "$SOURCE" && tar --exclude='./build*' --exclude='./release' --exclude='node_modules' -cf - .) | tar -C "$WORK/src" -xf -
fi
S="$WORK/src"
sed -i -E "s/^project\(kelda VERSION [0-9.]+ /project(kelda VERSION $NEW /" "$S/CMakeLists.txt"
grep -q "^project(kelda VERSION $NEW " "$S/CMakeLists.txt" || fail "CMakeLists.txt has no project(kelda VERSION ...) line to bump"

configure() {
  local log=$1
  shift
  "$@" >"$WORK/$log.log" 2>&1 || fail "$log: $* failed: $(tail -n 20 "$WORK/$log.log")"
}
configure desktop cmake -S "$S" -B "$WORK/build" -DKELDA_TESTS=OFF -DKELDA_ASSET_TOOLS=OFF
places=("$S" "$WORK/build")
if command -v emcmake >/dev/null && [ -x "$HOST_BUILD/kelda-embed" ]; then
  configure web emcmake cmake -S "$S" -B "$WORK/web" -DCMAKE_BUILD_TYPE=Release -DKELDA_EMBED="$HOST_BUILD/kelda-embed"
  places+=(--web "$WORK/web")
else
  echo "No Emscripten or no kelda-embed here: the web edition's build name is not checked"
fi
if [ -n "$SDL" ] && ls "$SDL"/.built-* >/dev/null 2>&1 && command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  configure windows cmake -S "$S" -B "$WORK/windows" -DCMAKE_TOOLCHAIN_FILE="$S/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$SDL" -DKELDA_TESTS=OFF -DKELDA_ASSET_TOOLS=OFF \
    -DKELDA_EMBED="$HOST_BUILD/kelda-embed"
  places+=(--windows "$WORK/windows")
else
  echo "No SDL built for Windows here: the Windows edition's places are not checked"
fi

# Bumped alone: NEWS.md is the one file to write, and the check says so.
set +e
bash "$HERE/version_places.sh" "${places[@]}" >"$WORK/bumped.txt" 2>&1
rc=$?
set -e
cat "$WORK/bumped.txt"
[ $rc = 1 ] || fail "the version check passed (or broke, $rc) with no news for $NEW"
faults=$(grep -vE "^(The build's version|[0-9]+ place\(s\) disagree)" "$WORK/bumped.txt")
[ -n "$faults" ] && ! echo "$faults" | grep -qv "^NEWS\.md: " ||
  fail "with the version bumped alone, the check should name NEWS.md alone"
grep -qx "The build's version: $NEW" "$WORK/bumped.txt" || fail "the build did not take version $NEW"

# With its news, every place agrees (the builds write them afresh).
{ sed -n '1,/^## /{/^## /!p}' "$S/NEWS.md"
  printf '## %s (2030-01-01)\n\n- A release made by the version test.\n\n' "$NEW"
  sed -n '/^## /,$p' "$S/NEWS.md"; } >"$WORK/NEWS.md"
mv "$WORK/NEWS.md" "$S/NEWS.md"
configure desktop-again cmake "$WORK/build"
[ ! -d "$WORK/web" ] || configure web-again cmake "$WORK/web"
[ ! -d "$WORK/windows" ] || configure windows-again cmake "$WORK/windows"
bash "$HERE/version_places.sh" "${places[@]}" || fail "with NEWS.md written, the places still disagree"
grep -q "^kelda ($NEW-1) unstable" "$WORK/build/dist/changelog.Debian" || fail "the changelog does not open with $NEW"
echo "PASS"
