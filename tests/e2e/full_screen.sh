# Full screen under a window manager, as on a desktop: F11 fills the screen
# with the picture at the largest whole factor that fits (3 on 1280 x 1024),
# centred on black, drawn from the pictures made for 3 times; a click on GAME at its
# place there starts a game; Alt+Enter brings back the window at its scale,
# centred; the close button then ends the game with 0.
source "$(dirname "$0")/lib.bash"
SCREEN_W=1280 SCREEN_H=1024
start_xvfb ${SCREEN_W}x${SCREEN_H}
# Desktop full screen is the window manager's to grant: without one the X
# server leaves the window as it is.
start_window_manager

F=3 X0=80 Y0=168  # the factor and the picture's place on this screen
# The heads of the cooks at columns 2 and 3, on the screen at that factor.
POV2_HEAD=$((25 * F))x$((17 * F))+$((X0 + 165 * F))+$((Y0 + 93 * F))
POV3_HEAD=$((20 * F))x$((17 * F))+$((X0 + 214 * F))+$((Y0 + 93 * F))

"$KELDA" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_window Kelda)
echo "" | "$REPLAY" --factor $F --frame "$WORK/expected-$F.bmp" >/dev/null
echo "" | "$REPLAY" --factor 2 --frame "$WORK/expected-2.bmp" >/dev/null

# Waits until the window has this geometry ("X Y W H").
wait_geometry() {
  local g=
  for _ in $(seq 100); do
    g=$(geometry "$win")
    [ "$g" = "$1" ] && return 0
    sleep 0.05
  done
  fail "$2: the window is at $g, not $1"
}
wait_geometry "$(((SCREEN_W - 373) / 2)) $(((SCREEN_H - 229) / 2)) 373 229" "at start"

xdotool key --window "$win" F11
wait_geometry "0 0 $SCREEN_W $SCREEN_H" "after F11"
# The whole screen: the start-up picture composed at 3 times at its place,
# and black everywhere else.
convert -size ${SCREEN_W}x${SCREEN_H} xc:black "$WORK/expected-$F.bmp" -geometry +$X0+$Y0 -composite \
  "$WORK/expected-screen.png"
shoot_until_same "$win" "$WORK/full.png" "$WORK/expected-screen.png"
[ "$DIFF" = 0 ] || fail "in full screen the screen differs from the centred frame composed at $F times in $DIFF pixels"

# GAME, at its place in full screen: the toss-in shows the cooks at all three
# columns, where the start-up picture has none.
xdotool mousemove $((X0 + 338 * F + 1)) $((Y0 + 32 * F + 1)) click 1
seen_all=no
for _ in $(seq 20); do
  shoot "$win" "$WORK/toss.png"
  if [ "$(differing_pixels "$WORK/toss.png" "$WORK/expected-screen.png" "$POV2_HEAD")" != 0 ] &&
    [ "$(differing_pixels "$WORK/toss.png" "$WORK/expected-screen.png" "$POV3_HEAD")" != 0 ]; then
    seen_all=yes
    break
  fi
done
[ $seen_all = yes ] || fail "a click on GAME in full screen did not start a game"

xdotool key --window "$win" alt+Return
wait_geometry "$(((SCREEN_W - 373) / 2)) $(((SCREEN_H - 229) / 2)) 373 229" "after Alt+Enter"
# Twice the size in the window, then full screen and back again: the window
# keeps its scale.
xdotool key --window "$win" ctrl+plus
wait_geometry "$(((SCREEN_W - 746) / 2)) $(((SCREEN_H - 458) / 2)) 746 458" "after Ctrl+Plus"
xdotool key --window "$win" F11
wait_geometry "0 0 $SCREEN_W $SCREEN_H" "after F11 at scale 2"
xdotool key --window "$win" F11
wait_geometry "$(((SCREEN_W - 746) / 2)) $(((SCREEN_H - 458) / 2)) 746 458" "after F11 back to scale 2"

# The window is drawn afresh at its size: a corner of the case, which nothing
# ever covers, is the case's own as drawn for twice its size.
convert "$WORK/expected-2.bmp" -crop 80x60+0+0 +repage "$WORK/corner-2.png"
shoot_until_same "$win" "$WORK/back.png" "$WORK/corner-2.png" 80x60+0+0
[ "$DIFF" = 0 ] || fail "back in the window the picture's corner differs from the case's in $DIFF pixels"

click_at "$win" $((338 * 2)) $((59 * 2))  # the close button
wait_exit $pid
rc=$EXIT_CODE
[ "$rc" = 0 ] || fail "exit code $rc after the close button"
[ ! -s "$WORK/stderr" ] || fail "unexpected output on stderr: $(cat "$WORK/stderr")"
kill $WM_PID 2>/dev/null || true
echo "PASS"
