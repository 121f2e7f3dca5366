# The window can be moved: a drag on the case's bare plastic moves it (the
# window manager does, at SDL's word), while a drag that begins on a control
# moves nothing and the controls work as ever.
source "$(dirname "$0")/lib.bash"
start_xvfb 1024x768
start_window_manager
trap 'kill $WM_PID 2>/dev/null; pkill -9 -P $$ -x kelda 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true' EXIT

"$KELDA" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_window Kelda)
sleep 0.3

# Presses at client point ($1, $2), moves the pointer by ($3, $4) in steps,
# and lets go.
drag() {
  local x y i
  read -r x y _ _ < <(geometry "$win")
  xdotool mousemove $((x + $1)) $((y + $2)) mousedown 1
  for i in 1 2 3 4 5; do
    xdotool mousemove $((x + $1 + $3 * i / 5)) $((y + $2 + $4 * i / 5))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.2
}

read -r x0 y0 _ _ < <(geometry "$win")
drag 186 4 100 60  # the case's rim above the title
read -r x1 y1 _ _ < <(geometry "$win")
[ "$x1 $y1" = "$((x0 + 100)) $((y0 + 60))" ] || fail "a drag on the plastic moved the window from $x0,$y0 to $x1,$y1"

drag 338 32 -80 40  # from GAME: a press on the control, released off it
read -r x2 y2 _ _ < <(geometry "$win")
[ "$x2 $y2" = "$x1 $y1" ] || fail "a drag from GAME moved the window from $x1,$y1 to $x2,$y2"

click_at "$win" 338 59  # EXIT
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after EXIT"
echo "PASS"
