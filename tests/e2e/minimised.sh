# A minimised window holds the game, under a window manager as on a desktop:
# minimised in play (xdotool windowminimize) just after a step for 5 s and
# shown again, it shows the picture it had (a step that comes as it is shown
# again aside) and nothing fell meanwhile (no mouse went to eat a dropped
# food), though the cook stood still where foods fall; then the game goes on
# and a food does drop. Losing the keyboard's focus holds nothing: the drop
# comes there too.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/places.bash"
start_xvfb 1024x768
start_window_manager
# A food dropped: the mouse has left its place at column 1 (where it sits
# once play begins) to eat it.
dropped() { [ "$(differing_pixels "$1" "$WORK/$2-play.png" "$MOUSE1")" != 0 ] || ! bare "$1" "$MOUSE3"; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Starts the game and a game in it, the cook left at column 1 once the
# toss-in is over; sets PID and WIN.
start_playing() {
  "$KELDA" >"$WORK/$1-stdout" 2>"$WORK/$1-stderr" &
  PID=$!
  WIN=$(wait_window Kelda)
  echo "" | "$REPLAY" --frame "$WORK/expected.bmp" >/dev/null
  shoot_until_same "$WIN" "$WORK/$1-start.png" "$WORK/expected.bmp"
  [ "$DIFF" = 0 ] || fail "$1: the start-up picture never came"
  click_at "$WIN" 338 32
  for _ in $(seq 40); do
    shoot "$WIN" "$WORK/$1-play.png"
    bare "$WORK/$1-play.png" "$POV2_HEAD" && bare "$WORK/$1-play.png" "$POV3_HEAD" && return 0
    sleep 0.05
  done
  fail "$1: the toss-in did not end in play"
}

# Waits (at most 15 s) until a food has dropped.
wait_drop() {
  for _ in $(seq 150); do
    shoot "$WIN" "$WORK/$1-drop.png"
    dropped "$WORK/$1-drop.png" "$1" && return 0
    sleep 0.1
  done
  fail "$1: no food dropped"
}

start_playing minimised
# Just after a step, so that the next is a step's time away.
cp "$WORK/minimised-play.png" "$WORK/before.png"
for _ in $(seq 40); do
  shoot "$WIN" "$WORK/before.png"
  [ "$(differing_pixels "$WORK/before.png" "$WORK/minimised-play.png")" != 0 ] && break
done
xdotool windowminimize "$WIN"
for _ in $(seq 100); do viewable "$WIN" || break; sleep 0.05; done
viewable "$WIN" && fail "the window was not minimised"
sleep 5
xdotool windowactivate "$WIN" 2>/dev/null || xdotool windowmap "$WIN"
for _ in $(seq 100); do viewable "$WIN" && break; sleep 0.05; done
viewable "$WIN" || fail "the window did not come back"
dropped "$WORK/before.png" minimised && fail "a food had dropped before the window was minimised: the test came too late"
shoot "$WIN" "$WORK/after.png"
dropped "$WORK/after.png" minimised && fail "a food dropped while the window was minimised"
shoot_until_same "$WIN" "$WORK/after.png" "$WORK/before.png"
[ "$DIFF" = 0 ] || echo "note: a step came as the window was shown again ($DIFF pixels)"
wait_drop minimised
kill -0 $PID || fail "the game ended"
click_at "$WIN" 338 59
wait_exit $PID
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"

# The focus lost to another window: the game goes on.
start_playing unfocused
xmessage -geometry +0+0 "another window" &
OTHER_PID=$!
other=$(wait_window xmessage)
xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowfocus --sync "$other"
[ "$(xdotool getwindowfocus)" != "$WIN" ] || fail "unfocused: the game's window kept the focus"
wait_drop unfocused
kill $OTHER_PID 2>/dev/null || true
click_at "$WIN" 338 59
wait_exit $PID
[ "$EXIT_CODE" = 0 ] || fail "unfocused: exit code $EXIT_CODE"
echo "PASS"
