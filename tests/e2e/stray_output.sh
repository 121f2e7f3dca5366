# Nothing on stderr but what the game means to say:
# - the sound library keeps quiet in a normal start and close, whatever HOME
#   and XDG_RUNTIME_DIR are (unset, not writable, bogus);
# - the window destroyed by another client ends the game as a close does,
#   exit code 0, with one line that says so (no dump of the X error);
# - with almost no file descriptor to spare, the one line of a failed start
#   names that, not the display.
source "$(dirname "$0")/lib.bash"
start_xvfb 1024x768

# Starts the game with the given environment and waits for its window and
# for the sound side to come up after the first frame; sets PID and WIN.
start_game() {
  local name=$1
  shift
  env "$@" "$KELDA" >"$WORK/$name-stdout" 2>"$WORK/$name-stderr" &
  PID=$!
  WIN=$(wait_window Kelda)
  echo "" | "$REPLAY" --frame "$WORK/expected.bmp" >/dev/null
  shoot_until_same "$WIN" "$WORK/$name.png" "$WORK/expected.bmp"
  sleep 0.5  # the sound device is opened after the first frame
}

for case in "home-unset|-u HOME" "home-not-writable|HOME=/proc" "runtime-dir-bogus|XDG_RUNTIME_DIR=/proc/no/such/dir" \
            "both|-u HOME XDG_RUNTIME_DIR=/proc/no/such/dir"; do
  name=${case%%|*}
  read -r -a settings <<<"${case#*|}"
  start_game "$name" "${settings[@]}"
  click_at "$WIN" 338 59
  wait_exit $PID
  [ "$EXIT_CODE" = 0 ] || fail "$name: exit code $EXIT_CODE"
  [ ! -s "$WORK/$name-stderr" ] || fail "$name: output on stderr: $(cat "$WORK/$name-stderr")"
done

start_game destroyed
xdotool windowclose "$WIN"
wait_exit $PID
[ "$EXIT_CODE" = 0 ] || fail "destroyed: exit code $EXIT_CODE: $(cat "$WORK/destroyed-stderr")"
[ "$(cat "$WORK/destroyed-stderr")" = "Kelda: the window was destroyed by another program" ] ||
  fail "destroyed: stderr is not the one line: $(cat "$WORK/destroyed-stderr")"

# (A sanitizer build's own checks need descriptors too: there, this case is skipped.)
if ldd "$KELDA" | grep -q libasan; then
  echo "ulimit -n 4: skipped in a sanitizer build"
else
  prlimit --nofile=4 "$KELDA" >"$WORK/fds-stdout" 2>"$WORK/fds-stderr" 3>&- 4>&- 255>&- </dev/null &
  pid=$!
  wait_exit $pid
  [ "$EXIT_CODE" = 1 ] || fail "ulimit -n 4: exit code $EXIT_CODE"
  [ "$(wc -l <"$WORK/fds-stderr")" = 1 ] && grep -q "too few file descriptors are free" "$WORK/fds-stderr" ||
    fail "ulimit -n 4: stderr does not name the lack of descriptors: $(cat "$WORK/fds-stderr")"
fi
echo "PASS"
