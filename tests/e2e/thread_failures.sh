# The game when no thread can be started (the user's process limit reached):
# every optional service fails soft. pthread_create fails while a flag file
# exists (the preloaded tests/libkelda_fail_threads.so).
# - From the start: the pads' watch cannot start; the game still plays a whole
#   toss-in, says so once on stderr, shows no box and closes with 0.
# - When the sound device reopens after a long silence: the cue goes unheard,
#   the toss-in still ends in play, one line on stderr and no box; once
#   threads can be made again the next cue opens the device and it plays
#   (SDL's disk driver writes what it plays to a file).
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/places.bash"
start_xvfb 1024x768
PRELOAD="$BUILD_DIR/tests/libkelda_fail_threads.so"
[ -f "$PRELOAD" ] || fail "no $PRELOAD"
export KELDA_FAIL_THREADS="$WORK/no-threads"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"  # the preload comes first
echo "" | "$REPLAY" --frame "$WORK/expected.bmp" >/dev/null

# Once the start-up picture is on screen, clicks GAME and checks that the
# toss-in ends in play: all three cooks are seen, then the cook alone at
# column 1 (not the three for ever), and no box beside the window.
toss_in_ends_in_play() {
  local win=$1 name=$2
  shoot_until_same "$win" "$WORK/$name-start.png" "$WORK/expected.bmp"
  [ "$DIFF" = 0 ] || fail "$name: the start-up picture never came"
  click_at "$win" 338 32
  wait_toss_in "$win" "$WORK/$name-play.png" "$name"
  [ "$(viewable_windows Kelda | wc -l)" = 1 ] || fail "$name: a message box came up"
}

closes_with_0() {
  click_at "$1" 338 59
  wait_exit "$2"
  [ "$EXIT_CODE" = 0 ] || fail "$3: exit code $EXIT_CODE"
}

# From the start.
touch "$KELDA_FAIL_THREADS"
LD_PRELOAD="$PRELOAD" "$KELDA" >"$WORK/start-stdout" 2>"$WORK/start-stderr" &
pid=$!
win=$(wait_window Kelda)
toss_in_ends_in_play "$win" start
closes_with_0 "$win" $pid start
[ "$(grep -c 'device watch cannot start its thread' "$WORK/start-stderr")" = 1 ] ||
  fail "start: the missing pad watch is not told once: $(cat "$WORK/start-stderr")"
grep -q 'terminate\|Abort' "$WORK/start-stderr" && fail "start: $(cat "$WORK/start-stderr")"
rm -f "$KELDA_FAIL_THREADS"

# The sound device's reopening.
SOUND="$WORK/sound.raw"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$SOUND" LD_PRELOAD="$PRELOAD" "$KELDA" >"$WORK/sound-stdout" \
  2>"$WORK/sound-stderr" &
pid=$!
win=$(wait_window Kelda)
# The device opens after the first frame and closes after 3 s of silence:
# then the file stops growing.
closed=no
last=-1
for _ in $(seq 80); do
  size=$(stat -c %s "$SOUND" 2>/dev/null || echo -1)
  [ "$size" -gt 0 ] && [ "$size" = "$last" ] && { closed=yes; break; }
  last=$size
  sleep 0.25
done
[ $closed = yes ] || fail "sound: the device never opened and closed (size $size)"
touch "$KELDA_FAIL_THREADS"
toss_in_ends_in_play "$win" sound
[ "$(stat -c %s "$SOUND")" = "$size" ] || fail "sound: the device played without a thread"
rm -f "$KELDA_FAIL_THREADS"
before=$(date -r "$SOUND" +%s%N)
sleep 1.5  # the steps' cues come every 450 ms
[ "$(date -r "$SOUND" +%s%N)" != "$before" ] || fail "sound: the device never opened again"
closes_with_0 "$win" $pid sound
[ "$(grep -c 'no sound for now' "$WORK/sound-stderr")" = 1 ] ||
  fail "sound: the missing thread is not told once: $(cat "$WORK/sound-stderr")"
echo "PASS"
