# kelda.exe under Wine: the window is borderless, 373 x 229 and centred, its
# pixels are exactly the start-up picture that the headless composer gives;
# Alt+F4 (the window manager's close) and the EXIT button each end the
# program with exit code 0.
source "$(dirname "$0")/lib.bash"
start_wine wm
echo "" | "$REPLAY" --frame "$WORK/expected.bmp" >/dev/null

# First start: the picture, then Alt+F4.
wine "$EXE" >"$WORK/stdout-1" 2>"$WORK/stderr-1" &
pid=$!
win=$(wait_game_window)
read -r x y w h < <(geometry "$win")
[ "$x $y" = "$(((1024 - 373) / 2)) $(((768 - 229) / 2))" ] || fail "window at $x,$y is not centred"
# Borderless: the window manager's frame around it is no larger than it.
frame=$(xwininfo -tree -id "$win" | awk '/Parent window id/ {print $4}')
if [ "$frame" != "$(xwininfo -root | awk '/Window id/ {print $4}')" ]; then
  read -r _ _ fw fh < <(geometry "$frame")
  [ "$fw x $fh" = "373 x 229" ] || fail "the window has a frame: $fw x $fh around 373 x 229"
fi
shoot_until_same "$win" "$WORK/startup.png" "$WORK/expected.bmp"
[ "$DIFF" = 0 ] || fail "start-up picture differs from the composed one in $DIFF pixels"
activate "$win"
xdotool key alt+F4
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after Alt+F4"

# Second start: the EXIT button.
wine "$EXE" >"$WORK/stdout-2" 2>"$WORK/stderr-2" &
pid=$!
win=$(wait_game_window)
shoot_until_same "$win" "$WORK/startup-2.png" "$WORK/expected.bmp"
click_at "$win" 338 59
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the EXIT button"
echo "PASS"
