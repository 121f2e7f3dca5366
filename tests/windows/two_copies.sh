# Two copies of kelda.exe at once: the second opens a step below and right
# of the first, not exactly over it.
source "$(dirname "$0")/lib.bash"
start_wine

wine "$EXE" >"$WORK/first.stdout" 2>"$WORK/first.stderr" &
first=$!
win1=$(wait_game_window)
read -r x1 y1 _ _ < <(geometry "$win1")
wine "$EXE" >"$WORK/second.stdout" 2>"$WORK/second.stderr" &
second=$!
win2=$(wait_other_window Kelda "$win1" 400)
read -r x2 y2 _ _ < <(geometry "$win2")
[ "$x2 $y2" = "$((x1 + 32)) $((y1 + 32))" ] || fail "the second copy is at $x2,$y2, the first at $x1,$y1"
click_at "$win2" 338 59
wait_exit $second
click_at "$win1" 338 59
wait_exit $first
[ "$EXIT_CODE" = 0 ] || fail "the first copy: exit code $EXIT_CODE"
echo "PASS"
