# Screens whose default visual SDL cannot draw to. On one of 10 bits a colour
# (30 bits deep) the game takes the screen's 24- or 32-bit visual and shows
# exactly the composed start-up picture; on an 8-bit screen, which has no such
# visual, the start ends with a message that says so and exit code 1.
source "$(dirname "$0")/lib.bash"

start_xvfb 1024x768 30
"$KELDA" >"$WORK/deep-stdout" 2>"$WORK/deep-stderr" &
pid=$!
win=$(wait_window Kelda)
read -r _ _ w h < <(geometry "$win")
[ "$w $h" = "373 229" ] || fail "30 bits: the window is $w x $h"
echo "" | "$REPLAY" --frame "$WORK/expected.bmp" >/dev/null
shoot_until_same "$win" "$WORK/deep.png" "$WORK/expected.bmp"
[ "$DIFF" = 0 ] || fail "30 bits: the start-up picture differs from the composed one in $DIFF pixels"
click_at "$win" 338 59
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "30 bits: exit code $EXIT_CODE: $(cat "$WORK/deep-stderr")"
[ ! -s "$WORK/deep-stderr" ] || fail "30 bits: unexpected output on stderr: $(cat "$WORK/deep-stderr")"
kill $XVFB_PID
wait $XVFB_PID 2>/dev/null || true

start_xvfb 1024x768 8
"$KELDA" >"$WORK/shallow-stdout" 2>"$WORK/shallow-stderr" &
pid=$!
box=$(wait_window Kelda)
dismiss_box_and_wait $pid "$box"
[ "$EXIT_CODE" = 1 ] || fail "8 bits: exit code $EXIT_CODE"
grep -q "the screen is 8 bits deep and has no visual of 24 or 32 bits" "$WORK/shallow-stderr" ||
  fail "8 bits: the message does not say why: $(cat "$WORK/shallow-stderr")"
echo "PASS"
