# Failures that a real desktop gives only rarely, injected by the preloaded
# tests/libkelda_fail_sdl.so; the game says so and goes on.
# - A handler that fails in play (a pause that throws) while the sound
#   device's thread and the pads' device watch run: the error box comes up as
#   a process of its own (the program started again, not a copy of the
#   running game), says why, is dismissed with Return and is gone; the game
#   plays on and closes with 0.
# - F11 when full screen cannot be had: said once on stderr however often it
#   is pressed; the window stays as it is and plays on.
# - A 16-bit screen whose staging surface cannot be had: said once; once it
#   can be, the next repaint draws the whole window again.
source "$(dirname "$0")/lib.bash"
start_xvfb 1024x768
PRELOAD="$BUILD_DIR/tests/libkelda_fail_sdl.so"
[ -f "$PRELOAD" ] || fail "no $PRELOAD"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"  # the preload comes first
export KELDA_FAIL_PAUSE="$WORK/fail-pause" KELDA_FAIL_FULL_SCREEN="$WORK/fail-full-screen"
export KELDA_FAIL_STAGING="$WORK/fail-staging"
echo "" | "$REPLAY" --frame "$WORK/expected.bmp" >/dev/null

closes_with_0() {
  click_at "$1" 338 59
  wait_exit "$2"
  [ "$EXIT_CODE" = 0 ] || fail "$3: exit code $EXIT_CODE: $(cat "$WORK/$3-stderr")"
}

# The box in play.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/sound.raw" LD_PRELOAD="$PRELOAD" "$KELDA" \
  >"$WORK/box-stdout" 2>"$WORK/box-stderr" &
pid=$!
win=$(wait_window Kelda)
shoot_until_same "$win" "$WORK/box-start.png" "$WORK/expected.bmp"
[ "$DIFF" = 0 ] || fail "box: the start-up picture never came"
for _ in $(seq 100); do [ -s "$WORK/sound.raw" ] && break; sleep 0.05; done
[ -s "$WORK/sound.raw" ] || fail "box: the sound device never opened"
[ "$(ls /proc/$pid/task | wc -l)" -ge 3 ] || fail "box: the sound and watch threads are not running"
touch "$KELDA_FAIL_PAUSE"
click_at "$win" 338 32  # GAME: the toss-in pauses at once
box=
for _ in $(seq 200); do
  box=$(viewable_windows Kelda | grep -vx "$win" | head -n 1 || true)
  [ -n "$box" ] && break
  sleep 0.05
done
[ -n "$box" ] || fail "box: no error box came up"
boxes=$(pgrep -f -- "--error-box Kelda" || true)
[ -n "$boxes" ] || fail "box: the box is not a process of the program started again"
for _ in $(seq 50); do
  [ -z "$(viewable_windows Kelda | grep -vx "$win" || true)" ] && break
  xdotool key --window "$box" Return >/dev/null 2>&1 || true
  sleep 0.1
done
[ -z "$(viewable_windows Kelda | grep -vx "$win" || true)" ] || fail "box: Return did not dismiss the box"
for _ in $(seq 40); do pgrep -f -- "--error-box Kelda" >/dev/null || break; sleep 0.05; done
pgrep -f -- "--error-box Kelda" >/dev/null && fail "box: its process is left"
kill -0 $pid || fail "box: the game ended with the box"
grep -q "the pause failed on purpose" "$WORK/box-stderr" || fail "box: stderr does not say why: $(cat "$WORK/box-stderr")"
closes_with_0 "$win" $pid box

# F11 that cannot be had.
touch "$KELDA_FAIL_FULL_SCREEN"
LD_PRELOAD="$PRELOAD" "$KELDA" >"$WORK/full-stdout" 2>"$WORK/full-stderr" &
pid=$!
win=$(wait_window Kelda)
shoot_until_same "$win" "$WORK/full-start.png" "$WORK/expected.bmp"
for _ in 1 2 3; do xdotool key --window "$win" F11; sleep 0.2; done
read -r _ _ w h < <(geometry "$win")
[ "$w $h" = "373 229" ] || fail "full screen: the window is $w x $h"
shoot_until_same "$win" "$WORK/full-after.png" "$WORK/expected.bmp"
[ "$DIFF" = 0 ] || fail "full screen: the picture changed in $DIFF pixels"
[ "$(grep -c 'full screen cannot be had: no full screen, on purpose' "$WORK/full-stderr")" = 1 ] ||
  fail "full screen: not said once: $(cat "$WORK/full-stderr")"
closes_with_0 "$win" $pid full
rm -f "$KELDA_FAIL_FULL_SCREEN"
kill $XVFB_PID
wait $XVFB_PID 2>/dev/null || true

# No staging surface on a 16-bit screen, then one.
start_xvfb 1024x768 16
touch "$KELDA_FAIL_STAGING"
LD_PRELOAD="$PRELOAD" "$KELDA" >"$WORK/staging-stdout" 2>"$WORK/staging-stderr" &
pid=$!
win=$(wait_window Kelda)
for _ in $(seq 100); do grep -q "the picture cannot be drawn" "$WORK/staging-stderr" && break; sleep 0.05; done
xdotool mousemove --window "$win" 10 10 click 1
sleep 0.3
[ "$(grep -c 'the picture cannot be drawn for now: no surface, on purpose' "$WORK/staging-stderr")" = 1 ] || fail "staging: not said once: $(cat "$WORK/staging-stderr")"
rm -f "$KELDA_FAIL_STAGING"
click_at "$win" 338 32  # GAME: a repaint, which now draws the whole window
# The case's corner, which no repaint of the game's own marks: drawn (many
# colours of the plastic's grain), no longer the undrawn window's one colour.
colours=0
for _ in $(seq 40); do
  shoot "$win" "$WORK/staging-after.png"
  colours=$(convert "$WORK/staging-after.png" -crop 40x40+0+0 +repage -format %k info:)
  [ "$colours" -gt 8 ] && break
  sleep 0.1
done
[ "$colours" -gt 8 ] || fail "staging: the window was not drawn whole again ($colours colours in its corner)"
closes_with_0 "$win" $pid staging
echo "PASS"
