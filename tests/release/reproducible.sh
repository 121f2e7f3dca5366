# Two release builds of this source give the same bytes: built twice by the
# release's own script (tools/release/build.sh), the second time in another
# folder, later, with another umask, time zone and locale, and compared file
# by file, diffoscope's summary shown for any that differs. Here the .deb,
# the web zip and the single file, and the Windows zip where SDL for Windows
# is built already (SDL_DIR); `make release` compares every file.
#
#   bash reproducible.sh WORK_DIR [SDL_DIR]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$1
SDL=${2:-}
BUILD="$HERE/../../tools/release/build.sh"
JOBS=${KELDA_RELEASE_JOBS:-$(nproc)}
only=deb,web,html
sdl_args=()
if [ -n "$SDL" ] && ls "$SDL"/.built-* >/dev/null 2>&1; then
  only+=,windows
  sdl_args=(--sdl "$SDL")
else
  echo "No SDL for Windows built here: the Windows zip is not compared"
fi
rm -rf "$WORK"
mkdir -p "$WORK"
bash "$BUILD" "$WORK/first" "$WORK/first-out" --tree --jobs "$JOBS" --only "$only" "${sdl_args[@]}" >"$WORK/first.log" 2>&1 ||
  { tail -n 40 "$WORK/first.log"; echo "FAIL: the first build"; exit 1; }
(umask 077; export TZ=Pacific/Kiritimati LC_ALL=C LANG=C
 bash "$BUILD" "$WORK/again/in/another/folder" "$WORK/again-out" --tree --jobs "$JOBS" --only "$only" "${sdl_args[@]}") \
  >"$WORK/again.log" 2>&1 || { tail -n 40 "$WORK/again.log"; echo "FAIL: the second build"; exit 1; }
bash "$HERE/../../tools/release/same_bytes.sh" "$WORK/first-out" "$WORK/again-out" || { echo "FAIL: the two builds differ"; exit 1; }
echo "PASS"
