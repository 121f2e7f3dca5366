#!/usr/bin/env bash
# Runs every benchmark against a build made with -DKELDA_BENCH=ON and prints
# one table (also kept in BUILD/bench/table.txt):
#   micro-benchmarks (time and allocations per operation), callgrind
#   instruction counts per operation, for start-up to the first frame (the game
#   and the bare floor) and for a scripted minute of play through the replay
#   tool; wall-clock start-up under Xvfb -noreset (game and floor interleaved,
#   median of BENCH_RUNS each), start-up at twice the size, the program's and
#   the package's size, peak memory, key-press-to-repaint latency (the game
#   and the plain loop in interleaved rounds, and each one's part before and
#   in its push: bench/push_stamps.cpp), CPU while idle and playing, the time to finish a larger set's case natively and as
#   WebAssembly in node, and with SDL's virtual gamepad plugged in, the
#   wake-ups of a waiting game and the time from a pad press to the game;
#   for a pad with a device node, the node watch's wake-ups and its time from
#   input to telling the game, over a pipe; and, given the web edition's
#   folder, its figures in Chromium (bench/web/measure.js), on a slow link
#   (bench/web/slow_link.js; a phone's, first visits and what they keep:
#   bench/web/every_player.js), the first frame
#   and the cost of play in each browser engine (bench/web/engines.js) and
#   Lighthouse's (bench/web/lighthouse.js).
#
#   bash bench/run.sh BUILD_DIR [WEB_SITE_DIR [WINDOWS_BUILD_DIR]]
# (and given the Windows build, its figures under Wine: bench/windows.sh).
# The cues' latency from each cue asked for to its first samples handed to
# the device, at the game's buffer and at others (bench/cue_watch.cpp).
# Each executable bench/hooks/NAME.sh is run as
#   bench/hooks/NAME.sh BUILD_DIR WEB_SITE_DIR WINDOWS_BUILD_DIR OUT_DIR
# (the two folders empty when not given) and writes OUT_DIR/NAME.rows, rows
# for the table as bench/table.py reads them.
# With BENCH_DOC=1 (`make bench`), docs/performance.md's tables are
# rewritten from this run. The machine's load average is read every 30 s
# meanwhile, and the table says how busy the machine was.
set -euo pipefail

B=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
OUT="$B/bench/results"
RUNS=${BENCH_RUNS:-30}
rm -rf "$OUT"
mkdir -p "$OUT"
# The commit measured: the last that changed more than the prose, so that
# the name stays true once commits of the docs alone (this run's tables
# among them) are rebased onto it.
measured=$(git -C "$HERE/.." log -1 --format=%h -- . ':(exclude)docs' ':(exclude)*.md' 2>/dev/null || true)
echo "date=$(date -u +%F) commit=${measured:-?}" >"$OUT/when.txt"
# How busy the machine was: its 1-minute load average, every 30 s of the run.
(while :; do awk '{print "load=" $1}' /proc/loadavg; sleep 30; done) >"$OUT/load.txt" &
LOAD_PID=$!
export LC_ALL=C.UTF-8  # the game and the floor in the same locale
export XDG_CONFIG_HOME="$OUT/config"  # no size that a player chose here is read, nor one kept
export XDG_RUNTIME_DIR="$OUT/runtime"  # nor a copy of the game run elsewhere counted (copy_slot.h)
mkdir -p "$XDG_RUNTIME_DIR"

GAME="$B/kelda"
FLOOR="$B/bench/kelda-floor"
WATCH="$B/bench/frame-watch"
say() { echo "bench: $*" >&2; }

XVFB_PID=
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; kill "$LOAD_PID" 2>/dev/null; wait 2>/dev/null || true' EXIT
n=70
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -noreset -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$n"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

say "micro-benchmarks"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$B/bench/kelda-micro" --benchmark_min_time=0.2 --benchmark_repetitions=5 \
  --benchmark_format=json --benchmark_out="$OUT/micro.json" >/dev/null 2>&1

say "instructions per operation"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy valgrind --tool=callgrind \
  --callgrind-out-file="$OUT/ops.cg" "$B/bench/kelda-instructions" >/dev/null 2>&1

say "instructions from start to the first frame"
for k in 1 2; do  # twice, to show how well they repeat
  "$WATCH" startup --hold 4000 valgrind --tool=callgrind --dump-before='kelda::AudioOutput::start*' \
    --callgrind-out-file="$OUT/startup-game-$k.cg" "$GAME" >/dev/null 2>"$OUT/startup-game-$k.log"
  "$WATCH" startup --hold 4000 valgrind --tool=callgrind --dump-before=SDL_DestroyWindow \
    --callgrind-out-file="$OUT/startup-floor-$k.cg" "$FLOOR" >/dev/null 2>"$OUT/startup-floor-$k.log"
done
say "instructions from start to the first frame at twice the size (the 2x picture set)"
GDK_SCALE=2 "$WATCH" startup --hold 4000 valgrind --tool=callgrind --dump-before='kelda::AudioOutput::start*' \
  --callgrind-out-file="$OUT/startup-game-2x.cg" "$GAME" >/dev/null 2>"$OUT/startup-game-2x.log"

say "the program's and the package's size"
strip -o "$OUT/kelda.stripped" "$GAME"
stat -c 'bytes=%s' "$OUT/kelda.stripped" >"$OUT/program-size.txt"
if cpack -G DEB --config "$B/CPackConfig.cmake" -B "$OUT/deb" >"$OUT/cpack.log" 2>&1; then
  stat -c 'bytes=%s' "$OUT"/deb/*.deb >"$OUT/package-size.txt"
fi

say "a scripted minute of play"
SDL_VIDEODRIVER=dummy "$B/bench/kelda-soak-bench" --minutes 1 --script "$OUT/minute.script" >/dev/null
for k in 1 2; do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file="$OUT/minute-$k.cg" \
    "$B/kelda-replay" <"$OUT/minute.script" >/dev/null 2>&1
done

say "wall-clock start-up, $RUNS runs each, interleaved"
# A run whose frame was not seen (the floor, on a busy machine: see
# frame_watch.cpp) is left out and tried again, up to three times as many.
games=0 floors=0 tries=0
while { [ $games -lt "$RUNS" ] || [ $floors -lt "$RUNS" ]; } && [ $tries -lt $((3 * RUNS)) ]; do
  tries=$((tries + 1))
  if [ $games -lt "$RUNS" ]; then
    "$WATCH" startup "$GAME" >>"$OUT/startup-game.txt" 2>/dev/null && games=$((games + 1))
  fi
  if [ $floors -lt "$RUNS" ]; then
    "$WATCH" startup "$FLOOR" >>"$OUT/startup-floor.txt" 2>/dev/null && floors=$((floors + 1))
  fi
done
say "$games runs of the game and $floors of the floor in $tries rounds"
say "peak memory (the game 1.5 s after its first frame, its sound opened)"
for _ in 1 2 3; do
  "$WATCH" startup --hold 1500 "$GAME" >>"$OUT/memory-game.txt" || true
  SDL_AUDIODRIVER=dummy "$WATCH" startup --hold 1500 "$GAME" >>"$OUT/memory-game-audio.txt" || true
  "$WATCH" startup "$FLOOR" >>"$OUT/memory-floor.txt" || true
done

say "key press to repaint"
# Only damage where the press shows counts: the cook (pov1 to pov3 together)
# in the game, the square in the plain loop.
COOK=$(awk '$1 == "picture" && $2 ~ /^pov[123]$/ {
  if (!n++ || $3 < x0) x0 = $3; if ($3 + $5 > x1) x1 = $3 + $5
  if (n == 1 || $4 < y0) y0 = $4; if ($4 + $6 > y1) y1 = $4 + $6 }
  END { printf "%d,%d,%d,%d", x0, y0, x1 - x0, y1 - y0 }' "$HERE/../assets/window.txt")
# The game and the plain loop in turn, round by round, so that the machine's
# load weighs on both alike; the ratio is taken in each round.
for _ in $(seq "${BENCH_KEY_ROUNDS:-7}"); do
  "$WATCH" latency 30 "$COOK" "$GAME" >>"$OUT/latency.txt"
  "$WATCH" latency 30 170,100,30,30 "$B/bench/kelda-ticker" >>"$OUT/latency-plain.txt" 2>/dev/null
done
say "key press to repaint: each program's part, its key to its push, and the push (bench/push_stamps.cpp)"
for _ in 1 2; do
  KELDA_PUSH_STAMPS="$OUT/push-game.txt" LD_PRELOAD="$B/bench/libpush-stamps.so" \
    "$WATCH" latency 30 "$COOK" "$GAME" >/dev/null
  KELDA_PUSH_STAMPS="$OUT/push-plain.txt" LD_PRELOAD="$B/bench/libpush-stamps.so" \
    "$WATCH" latency 30 170,100,30,30 "$B/bench/kelda-ticker" >/dev/null 2>&1
done

say "CPU while waiting and playing, three rounds (about three minutes)"
# Each round's play is timed in the game and the plain loop over the same
# 10 s; the rounds go in turn without a sound card and with SDL's dummy driver.
for _ in 1 2 3; do
  "$WATCH" idle "$B/bench/kelda-ticker" "$GAME" >>"$OUT/idle.txt" 2>>"$OUT/idle.log"
  SDL_AUDIODRIVER=dummy "$WATCH" idle "$B/bench/kelda-ticker" "$GAME" >>"$OUT/idle-audio.txt"
done

say "cue latency: the game's buffer and others, SDL's dummy driver (about 2 minutes)"
SDL_AUDIODRIVER=dummy "$B/bench/cue-watch" 100 >>"$OUT/cues.txt" || true
for samples in 256 512 1024; do
  grep -q " samples=$samples " "$OUT/cues.txt" 2>/dev/null && continue  # the game's own, measured above
  SDL_AUDIODRIVER=dummy "$B/bench/cue-watch" 50 "$samples" >>"$OUT/cues.txt" || true
done

say "a larger set's case finished from its file without the grain, natively and as WebAssembly in node"
"$B/bench/case-rebuild" "$HERE/../assets" >"$OUT/case-native.txt"
if command -v em++ >/dev/null && command -v node >/dev/null; then
  T="$HERE/../src/toolkit"
  em++ -O3 -std=c++17 -ffp-contract=off -I"$HERE/../src" -isystem "$B/stb" "$HERE/case_rebuild.cpp" \
    "$T/case_grain.cpp" "$T/case_layers.cpp" "$T/png_image.cpp" "$T/picture_file.cpp" "$T/window_description.cpp" \
    -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0 -o "$OUT/case-rebuild.js" &&
    node "$OUT/case-rebuild.js" "$HERE/../assets" >"$OUT/case-wasm.txt" || true
fi

say "gamepad: wake-ups while waiting, press to game (about 30 s)"
"$B/bench/pad-watch" "$HERE/../assets" 60 >"$OUT/pad.txt" || true
say "gamepad with a device node: the node watch over a pipe (about 10 s)"
"$B/bench/node-watch" 200 >"$OUT/node.txt" || true
if [ -n "${2:-}" ]; then
  say "the web edition in Chromium (a few minutes)"
  mkdir -p "$OUT/web-floor"
  cp "$HERE/web/floor.html" "$HERE/web/floor-picture.html" "$HERE/web/plain.html" "$HERE/web/pad-floor.html" \
     "$2/start-up.png" "$OUT/web-floor/"
  emcc -O2 "$HERE/web/floor.c" --no-entry -sEXPORTED_FUNCTIONS=_picture -sSTANDALONE_WASM -o "$OUT/web-floor/floor.wasm"
  node "$HERE/web/measure.js" "$2" "$OUT/web-floor" "$OUT/web.txt"
  say "the web edition on a slow link, 1.6 Mbit/s and 150 ms (under a minute)"
  node "$HERE/web/slow_link.js" "$2" "$B/kelda-replay" "$OUT/slow-link.txt" ||
    say "the slow link's figures failed (above); the table goes without them"
  say "the web edition for every screen: a phone on the slow link, first visits and what they keep (about a minute)"
  node "$HERE/web/every_player.js" "$2" "$B/kelda-replay" "$OUT/every-player.txt" ||
    say "the figures for every screen failed (above); the table goes without them"
  say "the web edition in each browser engine against the floor page (a few minutes)"
  node "$HERE/web/engines.js" "$2" "$OUT/web-floor" "$OUT/engines.txt" ||
    say "an engine's figures failed (above); the table goes without them"
  say "the web edition in Lighthouse (about a minute)"
  node "$HERE/web/lighthouse.js" "$2" "$OUT/lighthouse.txt" || say "Lighthouse's figures failed (above)"
fi

if [ -n "${3:-}" ]; then
  say "the Windows edition under Wine (a few minutes)"
  bash "$HERE/windows.sh" "$3" "$B" "$OUT" || say "the Windows figures failed (above); the table goes without them"
fi

for hook in "$HERE"/hooks/*.sh; do
  [ -x "$hook" ] || continue
  say "$(basename "$hook" .sh) (bench/hooks)"
  "$hook" "$B" "${2:-}" "${3:-}" "$OUT" || say "$(basename "$hook") failed (above); the table goes without its rows"
done

python3 "$HERE/table.py" "$OUT" ${BENCH_DOC:+--doc "$HERE/../docs/performance.md"} | tee "$OUT/table.txt"
