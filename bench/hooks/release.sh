#!/usr/bin/env bash
# The release's figures for the bench table: one release build of the
# commit checked out (tools/release/build.sh: every file, from the source
# tarball), how long it took, and each file's size; and the last
# `make release` of this commit (two builds and every check), if one ran.
#
#   bench/hooks/release.sh BENCH_BUILD WEB_SITE WINDOWS_BUILD OUT_DIR
# writes OUT_DIR/release.rows, one JSON object a line.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WINDOWS_BUILD=$3
OUT=$4
ROWS="$OUT/release.rows"
WORK="$OUT/release-build"
mkdir -p "$OUT"
: >"$ROWS"
row() {  # what, figure, note
  python3 -c 'import json, sys; print(json.dumps({"table": "release", "what": sys.argv[1], "figure": sys.argv[2],
                                              "target": "", "met": None, "note": sys.argv[3]}))' "$1" "$2" "$3" >>"$ROWS"
}
commit=$(git -C "$ROOT" rev-parse HEAD)
sdl_args=()
if [ -n "$WINDOWS_BUILD" ] && ls "$WINDOWS_BUILD"/sdl/.built-* >/dev/null 2>&1; then
  sdl_args=(--sdl "$WINDOWS_BUILD/sdl")
fi
jobs=$(nproc)
started=$(date +%s.%N)
bash "$ROOT/tools/release/build.sh" "$WORK" "$WORK-out" --commit "$commit" --jobs "$jobs" "${sdl_args[@]}" >"$OUT/release-build.log" 2>&1
seconds=$(python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.0f}')" "$started" "$(date +%s.%N)")
version=$(cat "$WORK/version")
row "one release build, every file from the tarball" "$seconds s" \
    "tools/release/build.sh, $jobs jobs, SDL for Windows $([ ${#sdl_args[@]} = 0 ] && echo built too || echo built already)"
for f in $(cd "$WORK-out" && ls | LC_ALL=C sort); do
  size=$(stat -c %s "$WORK-out/$f")
  row "${f//$version/<version>}" "$(python3 -c "import sys; print(f'{int(sys.argv[1]):,} bytes')" "$size")" \
      "$(python3 -c "import sys; print(f'{int(sys.argv[1]) / 1048576:.2f} MiB')" "$size")"
done
figures="$ROOT/build-release/figures.txt"
if [ -f "$figures" ] && grep -qx "commit $commit" "$figures"; then
  row "make release: two builds, compared, and every check" "$(awk '$1 == "release" {print $2, $3}' "$figures")" \
      "the last make release of this commit (build-release/figures.txt)"
fi
rm -rf "$WORK" "$WORK-out"
