# kelda.exe can be moved: a drag on the case's bare plastic moves the window
# (SDL's hit test: Windows takes the press as one on a title bar), a drag
# that begins on GAME moves nothing.
source "$(dirname "$0")/lib.bash"
start_wine wm

wine "$EXE" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_game_window)
activate "$win"

drag() {
  local x y i
  read -r x y _ _ < <(geometry "$win")
  xdotool mousemove $((x + $1)) $((y + $2)) mousedown 1
  for i in 1 2 3 4 5; do
    xdotool mousemove $((x + $1 + $3 * i / 5)) $((y + $2 + $4 * i / 5))
    sleep 0.1
  done
  xdotool mouseup 1
  sleep 0.5
}

read -r x0 y0 _ _ < <(geometry "$win")
drag 186 4 100 60
read -r x1 y1 _ _ < <(geometry "$win")
[ "$x1 $y1" = "$((x0 + 100)) $((y0 + 60))" ] || fail "a drag on the plastic moved the window from $x0,$y0 to $x1,$y1"
drag 338 32 -80 40
read -r x2 y2 _ _ < <(geometry "$win")
[ "$x2 $y2" = "$x1 $y1" ] || fail "a drag from GAME moved the window from $x1,$y1 to $x2,$y2"

click_at "$win" 338 59
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after EXIT"
echo "PASS"
