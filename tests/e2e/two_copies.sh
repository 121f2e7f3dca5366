# Two copies of the game at once: the second opens a step below and right of
# the first, not exactly over it; once the first has ended, a new copy takes
# the first's place again, centred.
source "$(dirname "$0")/lib.bash"
start_xvfb 1024x768

"$KELDA" >"$WORK/first.stdout" 2>"$WORK/first.stderr" &
first=$!
win1=$(wait_window Kelda)
read -r x1 y1 _ _ < <(geometry "$win1")
[ "$x1 $y1" = "325 269" ] || fail "the first copy is at $x1,$y1, not centred"
"$KELDA" >"$WORK/second.stdout" 2>"$WORK/second.stderr" &
second=$!
win2=$(wait_other_window Kelda "$win1")
read -r x2 y2 _ _ < <(geometry "$win2")
[ "$x2 $y2" = "357 301" ] || fail "the second copy is at $x2,$y2, not a step below and right of the first's $x1,$y1"
kill -TERM $first
wait_exit $first
[ "$EXIT_CODE" = 0 ] || fail "the first copy: exit code $EXIT_CODE"

"$KELDA" >"$WORK/third.stdout" 2>"$WORK/third.stderr" &
third=$!
win3=$(wait_other_window Kelda "$win2")
read -r x3 y3 _ _ < <(geometry "$win3")
[ "$x3 $y3" = "325 269" ] || fail "with the first copy gone, a new one is at $x3,$y3, not centred in its place"
kill -TERM $second $third
wait_exit $second
wait_exit $third
echo "PASS"
