#!/usr/bin/env bash
# The Windows edition's figures, under Wine on the X display that bench/run.sh
# has started (DISPLAY): the size of kelda.exe and of the zip; start-up to
# the first frame of kelda.exe and of the floor (bench/floor.cpp built for
# Windows), median of WINDOWS_RUNS each, interleaved; CPU before the first
# game, paused and playing beside the plain 50 ms loop (bench/ticker.cpp
# built for Windows); and the wake-ups of a waiting
# game, counted as its threads' context switches (each wake-up under Wine
# is several: its calls to Wine's server).
#
#   bash bench/windows.sh WINDOWS_BUILD BENCH_BUILD OUT
#
# Wine's own server runs all the while (wineserver -p), so that each start
# is the program's and not the server's. Without Wine or the Windows build it
# says so and writes nothing.
set -euo pipefail
WIN=$(cd "$1" && pwd)
B=$(cd "$2" && pwd)
OUT=$3
RUNS=${WINDOWS_RUNS:-15}
WATCH="$B/bench/frame-watch"
say() { echo "bench: $*" >&2; }

if ! command -v wine >/dev/null || [ ! -f "$WIN/kelda.exe" ]; then
  say "no Wine or no $WIN/kelda.exe: no Windows figures"
  exit 0
fi
export WINEPREFIX="$B/wine-prefix" WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/.kelda-ready" ]; then
  say "Windows: a Wine prefix (about 15 s)"
  rm -rf "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.kelda-ready"
fi
wineserver -p </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT

# Programs for frame-watch, which starts a program with no arguments.
for exe in kelda kelda-floor; do
  printf '#!/bin/sh\nexec wine "%s"\n' "$WIN/$exe.exe" >"$OUT/wine-$exe"
  chmod +x "$OUT/wine-$exe"
done

say "Windows: sizes"
zip=$(ls "$WIN"/kelda-*-windows-x64.zip)
echo "exe_bytes=$(stat -c %s "$WIN/kelda.exe") zip_bytes=$(stat -c %s "$zip")" >"$OUT/windows-size.txt"

say "Windows: start-up under Wine, $RUNS runs each, interleaved"
"$WATCH" startup "$OUT/wine-kelda-floor" >/dev/null 2>&1 || true  # Wine's caches warm
games=0 floors=0 tries=0
while { [ $games -lt "$RUNS" ] || [ $floors -lt "$RUNS" ]; } && [ $tries -lt $((3 * RUNS)) ]; do
  tries=$((tries + 1))
  if [ $games -lt "$RUNS" ]; then
    "$WATCH" startup "$OUT/wine-kelda" >>"$OUT/windows-startup-game.txt" 2>/dev/null && games=$((games + 1))
  fi
  if [ $floors -lt "$RUNS" ]; then
    "$WATCH" startup "$OUT/wine-kelda-floor" >>"$OUT/windows-startup-floor.txt" 2>/dev/null && floors=$((floors + 1))
  fi
  sleep 0.3  # the last run's processes gone
done

say "Windows: CPU waiting and playing under Wine (about 40 s)"
# As frame-watch's idle measurement does on Linux, but with the window
# activated through the window manager before each key: Wine takes keys
# only for the window it has been told is active. The pointer is moved away
# after each click (see the wake-ups below for what it costs resting there).
# The process's CPU clock, its ended threads counted (frame-watch cpu-ns).
cpu_ns() { "$WATCH" cpu-ns "$1"; }
pct() { echo "$1 $2" | awk '{printf "%.4f", 100 * ($2 - $1) / 10e9}'; }
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1
xdotool mousemove 0 0
wine "$WIN/kelda.exe" >/dev/null 2>&1 &
pid=$!
win=
for _ in $(seq 200); do
  win=$(xdotool search --name '^Kelda$' 2>/dev/null | head -n 1) && [ -n "$win" ] && break
  sleep 0.1
done
sleep 4  # the sound device closed (AudioOutput::kCloseAfterMs of silence)
c0=$(cpu_ns $pid); sleep 10; before=$(pct "$c0" "$(cpu_ns $pid)")
xdotool windowactivate --sync "$win" mousemove --window "$win" 338 32 click 1 mousemove 0 0
sleep 1
xdotool windowactivate --sync "$win" key p
sleep 0.5
c0=$(cpu_ns $pid); sleep 10; paused=$(pct "$c0" "$(cpu_ns $pid)")
wine "$WIN/kelda-ticker.exe" >/dev/null 2>&1 &
ticker=$!
sleep 1
xdotool windowactivate --sync "$win" key p
sleep 0.1
c0=$(cpu_ns $pid); t0=$(cpu_ns $ticker); sleep 10
playing=$(pct "$c0" "$(cpu_ns $pid)"); ticking=$(pct "$t0" "$(cpu_ns $ticker)")
kill $pid $ticker $wm 2>/dev/null || true
wait $pid $ticker $wm 2>/dev/null || true
echo "before_game_pct=$before paused_pct=$paused playing_pct=$playing ticker_pct=$ticking" >"$OUT/windows-idle.txt"

say "Windows: wake-ups of a waiting game under Wine (about 30 s)"
# Counted twice: with the pointer away from the window, and resting on it,
# where Wine's TrackMouseEvent (which SDL asks for to hear of the pointer
# leaving) looks every 400 ms whether it has left.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {s += $2} END {print s + 0}'; }
xdotool mousemove 0 0
wine "$WIN/kelda.exe" >/dev/null 2>&1 &
pid=$!
sleep 8  # the sound device closed, and long since
a=$(switches $pid)
sleep 10
b=$(switches $pid)
xdotool mousemove 512 384  # the centre of the screen, and of the window
sleep 1
c=$(switches $pid)
sleep 10
d=$(switches $pid)
threads=$(ls /proc/$pid/task | wc -l)
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
echo "wakeups_per_s=$(( (b - a) / 10 )) pointer_over_per_s=$(( (d - c) / 10 )) threads=$threads" >"$OUT/windows-wakeups.txt"
