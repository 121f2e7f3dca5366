#!/usr/bin/env bash
# The real program under valgrind's memcheck, in a private Xvfb, played for a
# while by xdotool: a new game, arrow keys, pause and sound by key and by
# button, the arrow buttons, a second new game, then the close button. Passes
# when the program ends with 0 and memcheck reports no error and no definite
# or indirect leak (suppressions, for system libraries only, are in
# tests/valgrind.supp).
#
#   bash valgrind.sh PATH/TO/kelda WORK_DIR [SECONDS]
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.bash"
SECONDS_OF_PLAY=${3:-60}
SUPP="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/valgrind.supp"

fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK/valgrind.log" ] && tail -n 40 "$WORK/valgrind.log" >&2
  exit 1
}

start_xvfb 1024x768
KELDA_PID=
# Under memcheck the game's process is valgrind's: end it by its pid.
trap '[ -n "$KELDA_PID" ] && kill -9 "$KELDA_PID" 2>/dev/null; kill $XVFB_PID 2>/dev/null; wait 2>/dev/null || true' EXIT

# The dummy audio driver runs SDL's audio thread without a sound card, so the
# mixer is exercised too.
SDL_AUDIODRIVER=dummy valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
  --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
  --suppressions="$SUPP" --gen-suppressions=all --num-callers=30 --log-file="$WORK/valgrind.log" \
  "$KELDA" >"$WORK/stdout" 2>"$WORK/stderr" &
KELDA_PID=$!

win=
for _ in $(seq 600); do
  win=$(viewable_windows Kelda | head -n 1)
  [ -n "$win" ] && break
  kill -0 "$KELDA_PID" 2>/dev/null || fail "kelda ended before its window appeared"
  sleep 0.1
done
[ -n "$win" ] || fail "no Kelda window after 60 s"
sleep 1

at() { xdotool mousemove --window "$win" "$1" "$2"; }
click() { at "$1" "$2"; xdotool click 1; }
new_game() { click 338 32; }

new_game
sleep 1
end=$((SECONDS + SECONDS_OF_PLAY))
round=0
while [ $SECONDS -lt $end ]; do
  round=$((round + 1))
  at 200 110
  for key in Right Right Left Right Left Left Right Left; do
    xdotool key "$key"
    sleep 0.25
  done
  case $((round % 6)) in
    1) xdotool key p; sleep 0.5; xdotool key p ;;
    2) xdotool key s; sleep 0.3; xdotool key s ;;
    3) click 30 35; sleep 0.5; click 30 35 ;;      # pause button, twice
    4) click 30 63; click 340 176; click 34 176 ;;  # sound button, arrow buttons
    5) xdotool mousemove --window "$win" 338 32 click 3 ;;  # right press: no new game
    0) new_game ;;
  esac
  sleep 0.3
done

click 338 59  # the close button
rc=
for _ in $(seq 600); do
  kill -0 "$KELDA_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$KELDA_PID" 2>/dev/null && fail "kelda still runs 60 s after the close button"
wait "$KELDA_PID" && rc=0 || rc=$?
KELDA_PID=
# The game's own report; a helper that a system library forks reports apart.
main=$(awk '/== Command: / {print $1; exit}' "$WORK/valgrind.log")
errors=$(awk -v me="$main" '$1 == me && /ERROR SUMMARY:/ {print $4}' "$WORK/valgrind.log")
[ "$rc" = 0 ] || fail "exit code $rc (99: memcheck found errors)"
[ "$errors" = 0 ] || fail "memcheck: ${errors:-no} errors reported"
grep -F "$main" "$WORK/valgrind.log" | grep -E "ERROR SUMMARY|definitely lost|indirectly lost|suppressed:" |
  sed 's/^==[0-9]*== *//'
echo "PASS: $SECONDS_OF_PLAY s of play under memcheck, 0 errors"
