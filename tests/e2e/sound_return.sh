# The sound device comes back. SDL's disk driver writes what it plays to a
# file, and cannot open its device while the file's folder is missing:
# - missing at start: the game plays silent, with no word; once the folder
#   is there, a later cue opens the device and it plays;
# - lost after it was heard (the device opened, closed after 2 s of silence,
#   then the folder went): the next cue goes unheard and the game says once
#   that the sound is off; once the folder is back, a later cue (at most a
#   second on) opens the device again and the game says once that it is back.
source "$(dirname "$0")/lib.bash"
start_xvfb 1024x768
export SDL_AUDIODRIVER=disk

# Waits up to 5 s for file $1 to be there and grow.
grows() {
  local size last=-1
  for _ in $(seq 50); do
    size=$(stat -c %s "$1" 2>/dev/null || echo -1)
    [ "$size" -gt 0 ] && [ "$last" -ge 0 ] && [ "$size" -gt "$last" ] && return 0
    [ "$size" -ge 0 ] && last=$size
    sleep 0.1
  done
  return 1
}

closes_with_0() {
  click_at "$1" 338 59
  wait_exit "$2"
  [ "$EXIT_CODE" = 0 ] || fail "$3: exit code $EXIT_CODE"
}

# Missing at start.
DIR="$WORK/later"
SDL_DISKAUDIOFILE="$DIR/sound.raw" "$KELDA" >"$WORK/start.stdout" 2>"$WORK/start.stderr" &
pid=$!
win=$(wait_window Kelda)
sleep 0.3
click_at "$win" 338 32  # GAME: the toss-in's cue, then a step's every 450 ms
sleep 1
[ ! -e "$DIR/sound.raw" ] || fail "start: the device opened with its folder missing"
mkdir -p "$DIR"
grows "$DIR/sound.raw" || fail "start: the device never opened once it could"
closes_with_0 "$win" $pid start
# (The disk driver itself says CRITICAL: on stderr each time it opens.)
! grep -v '^CRITICAL: ' "$WORK/start.stderr" || fail "start: a device missing at start is not worth a word"

# Lost after it was heard.
DIR="$WORK/lost"
mkdir -p "$DIR"
SDL_DISKAUDIOFILE="$DIR/sound.raw" "$KELDA" >"$WORK/lost.stdout" 2>"$WORK/lost.stderr" &
pid=$!
win=$(wait_window Kelda)
closed=no
last=-1
for _ in $(seq 80); do  # opened after the first frame, closed after 2 s of silence
  size=$(stat -c %s "$DIR/sound.raw" 2>/dev/null || echo -1)
  [ "$size" -gt 0 ] && [ "$size" = "$last" ] && { closed=yes; break; }
  last=$size
  sleep 0.25
done
[ $closed = yes ] || fail "lost: the device never opened and closed (size $size)"
rm -rf "$DIR"
click_at "$win" 338 32
sleep 1.5
[ "$(grep -c 'sound is off' "$WORK/lost.stderr")" = 1 ] ||
  fail "lost: the lost sound is not told once: $(cat "$WORK/lost.stderr")"
mkdir -p "$DIR"
grows "$DIR/sound.raw" || fail "lost: the device never opened again"
closes_with_0 "$win" $pid lost
[ "$(grep -c 'sound is back' "$WORK/lost.stderr")" = 1 ] ||
  fail "lost: the sound's return is not told once: $(cat "$WORK/lost.stderr")"
grep -v '^CRITICAL: \|sound is off\|sound is back' "$WORK/lost.stderr" && fail "lost: more on stderr than the two notices"
echo "PASS"
