# The game at the edges of its process's limits: a few address-space limits
# where it once aborted or said only "std::bad_alloc" (the whole sweep is the
# soak's, soak/memory_limits.sh), and so few file descriptors that the pads'
# device watch cannot start: the game plays on and says so in a sentence.
source "$(dirname "$0")/lib.bash"
bash "$(dirname "$0")/../soak/memory_limits.sh" "$KELDA" "$WORK/memory" 25500 39500 3500 ||
  fail "under an address-space limit (the sweep's output is above)"

# (A sanitizer build's own checks need descriptors too: there, the
# descriptor case is skipped.)
if ldd "$KELDA" | grep -q libasan; then
  echo "ulimit -n 8: skipped in a sanitizer build"
  echo "PASS"
  exit 0
fi
start_xvfb 1024x768
(ulimit -n 8 && SDL_AUDIODRIVER=dummy exec "$KELDA") >"$WORK/files.stdout" 2>"$WORK/files.stderr" &
pid=$!
wait_window Kelda >/dev/null
sleep 0.5  # the pads' watch starts after the first frame
kill -TERM $pid
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "ulimit -n 8: exit code $EXIT_CODE: $(cat "$WORK/files.stderr")"
grep -q 'the device watch gets no notices of new devices: Too many open files' "$WORK/files.stderr" ||
  fail "ulimit -n 8: the notice does not read as a sentence: $(cat "$WORK/files.stderr")"
echo "PASS"
