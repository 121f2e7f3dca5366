# A game in the real window: the new-game button plays the toss-in and starts
# play, the arrow keys move the cook, and a food that finds no pan is eaten
# by a mouse. Regions are judged against the bare case picture, so the test
# holds whatever the figures look like. F2 is the new-game button too: held,
# it shows GAME pressed, and let go it plays the toss-in again.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/places.bash"
start_xvfb 1024x768
"$KELDA" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_window Kelda)
snap() {  # runs in a subshell: the file name must not depend on shell state
  local file
  file="$WORK/shot-$(date +%s%N).png"
  shoot "$win" "$file"
  echo "$file"
}

start=$(snap)
bare "$start" "$POV2_HEAD" || fail "only one cook shows before the first game"
bare "$start" "$POV1_HEAD" && fail "the cook at column 1 is missing at start-up"

click_at "$win" 338 32  # new game
# The toss-in shows all three cooks for 400 ms; catch it on the way.
seen_all=no
for _ in $(seq 20); do
  s=$(snap)
  if ! bare "$s" "$POV3_HEAD" && ! bare "$s" "$POV2_HEAD"; then seen_all=yes; break; fi
done
[ $seen_all = yes ] || fail "the toss-in never showed the cooks at all three columns"
sleep 0.6
s=$(snap)
bare "$s" "$POV2_HEAD" && bare "$s" "$POV3_HEAD" || fail "after the toss-in the cook stands alone"
bare "$s" "$POV1_HEAD" && fail "after the toss-in the cook stands at column 1"

xdotool key --window "$win" Right
xdotool key --window "$win" Right
sleep 0.3
s=$(snap)
bare "$s" "$POV3_HEAD" && fail "two Right presses take the cook to column 3"
bare "$s" "$POV1_HEAD" || fail "the cook has left column 1"

# The cutlet and the sausage now fall past empty pans: a mouse eats.
eaten=no
for _ in $(seq 120); do
  s=$(snap)
  if bare "$s" "$MOUSE1" && ! bare "$s" "$MOUSE3"; then eaten=yes; break; fi
  rm -f "$s"
  sleep 0.05
done
[ $eaten = yes ] || fail "no mouse came out to eat a dropped food"

GAME_PRESSED=29x20+324+22
sleep 1  # past the drop's pictures, which hold the game still
xdotool keydown --window "$win" F2
sleep 0.3
s=$(snap)
bare "$s" "$GAME_PRESSED" && fail "F2 held does not show GAME pressed"
xdotool keyup --window "$win" F2
seen_all=no
for _ in $(seq 20); do
  s=$(snap)
  if ! bare "$s" "$POV3_HEAD" && ! bare "$s" "$POV2_HEAD"; then seen_all=yes; break; fi
done
[ $seen_all = yes ] || fail "F2 let go never played the toss-in of a new game"

click_at "$win" 338 59
wait_exit $pid
rc=$EXIT_CODE
[ "$rc" = 0 ] || fail "exit code $rc"
echo "PASS"
