# A window that another program resizes (the game never lets the player do
# so): the picture is shown at the largest whole factor that fits, centred
# on black, not at the top-left with the rest left undrawn; and a click
# lands where the picture shows the button.
source "$(dirname "$0")/lib.bash"
start_xvfb 1024x768

"$KELDA" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_window Kelda)
echo "" | "$REPLAY" --factor 2 --frame "$WORK/expected-2.bmp" >/dev/null

W=800 H=600  # room for twice the size (746 x 458), not three times
X=$(((W - 746) / 2)) Y=$(((H - 458) / 2))
convert -size ${W}x${H} xc:black "$WORK/expected-2.bmp" -geometry +$X+$Y -composite "$WORK/expected.png"
xdotool windowmove "$win" 0 0 windowsize "$win" $W $H  # all of it on the screen
for _ in $(seq 100); do
  read -r _ _ w h < <(geometry "$win")
  [ "$w $h" = "$W $H" ] && break
  sleep 0.05
done
[ "$w $h" = "$W $H" ] || fail "the window was not resized: $w x $h"
shoot_until_same "$win" "$WORK/resized.png" "$WORK/expected.png"
[ "$DIFF" = 0 ] || fail "resized to $W x $H, the window differs from the picture at 2x centred on black in $DIFF pixels"

click_at "$win" $((X + 338 * 2)) $((Y + 59 * 2))  # EXIT, where it is shown
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after EXIT at its shown place"
echo "PASS"
