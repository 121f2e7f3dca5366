# kelda.exe can be moved: a drag on the case's bare plastic moves the window
# (SDL's hit test: Windows takes the press as one on a title bar), a drag
# that begins on GAME moves nothing. Moved, it keeps its place: Ctrl+Plus
# and Ctrl+Minus resize it about its own centre (not centred again on the
# screen), near the screen's corner within the screen, and leaving full
# screen brings it back where it was.
source "$(dirname "$0")/lib.bash"
start_wine wm

wine "$EXE" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_game_window)
activate "$win"

# A drag from (X, Y) of the window by (DX, DY).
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
# "X Y W H" of the window at X,Y and factor F once it is at factor G: about
# its centre (halves dropped), kept within the 1024 x 768 screen.
resized() {
  local x=$(((2 * $1 + 373 * $3 - 373 * $4) / 2)) y=$(((2 * $2 + 229 * $3 - 229 * $4) / 2))
  local most_x=$((1024 - 373 * $4)) most_y=$((768 - 229 * $4))
  x=$((x < 0 ? 0 : x > most_x ? most_x : x)) y=$((y < 0 ? 0 : y > most_y ? most_y : y))
  echo "$x $y $((373 * $4)) $((229 * $4))"
}

read -r x0 y0 _ _ < <(geometry "$win")
drag 186 4 100 60
read -r x1 y1 _ _ < <(geometry "$win")
[ "$x1 $y1" = "$((x0 + 100)) $((y0 + 60))" ] || fail "a drag on the plastic moved the window from $x0,$y0 to $x1,$y1"
drag 338 32 -80 40
read -r x2 y2 _ _ < <(geometry "$win")
[ "$x2 $y2" = "$x1 $y1" ] || fail "a drag from GAME moved the window from $x1,$y1 to $x2,$y2"

activate "$win"
xdotool key ctrl+plus
until_placed "$(resized "$x1" "$y1" 1 2)" "Ctrl+Plus after the drag to $x1,$y1"
read -r x y w h < <(geometry "$win")
xdotool key F11
until_placed "0 0 1024 768" "F11"
xdotool key F11
until_placed "$x $y $w $h" "F11 again"
xdotool key ctrl+minus
until_placed "$(resized "$x" "$y" 2 1)" "Ctrl+Minus"

# 20 and 10 pixels from the screen's right and bottom edges: twice the size
# about its centre would run off the screen (at 444,414), so it is kept in.
read -r x y _ _ < <(geometry "$win")
drag 186 4 $((1024 - 373 - 20 - x)) $((768 - 229 - 10 - y))
read -r x y _ _ < <(geometry "$win")
[ "$x $y" = "631 529" ] || fail "the drag to the corner left the window at $x,$y"
xdotool key ctrl+plus
until_placed "278 310 746 458" "Ctrl+Plus near the corner"
xdotool key ctrl+minus
until_placed "$(resized 278 310 2 1)" "Ctrl+Minus at the corner"

click_at "$win" 338 59
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after EXIT"
echo "PASS"
