# The game at the edges of its process's limits: a few address-space limits
# where it once aborted or said only "std::bad_alloc" (the whole sweep is the
# soak's, soak/memory_limits.sh), and so few file descriptors that the pads'
# device watch cannot start: the game plays on and says so in a sentence.
source "$(dirname "$0")/lib.bash"
bash "$(dirname "$0")/../soak/memory_limits.sh" "$KELDA" "$WORK/memory" 25500 39500 3500 ||
  fail "under an address-space limit (the sweep's output is above)"

start_xvfb 1024x768
export SDL_AUDIODRIVER=dummy

# The game with no files open but the standard three (whatever this script
# was left with) and, if $1 is given, at most $1 open files. Run in the
# background (its own subshell, which becomes the game: $! is its pid).
bare_kelda() {
  for fd in $(ls /proc/$BASHPID/fd); do [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done
  [ -z "$1" ] || ulimit -n "$1"
  exec "$KELDA"
}

# Where the pads' device watch (which starts after the first frame) has its
# inotify: the game's own files take the numbers below it, as the system
# gives the lowest free number, and its pipe the two above.
bare_kelda "" >"$WORK/free.stdout" 2>"$WORK/free.stderr" &
pid=$!
wait_window Kelda >/dev/null
watch=""
for _ in $(seq 200); do
  for fd in /proc/$pid/fd/*; do
    [ "$(readlink "$fd")" = anon_inode:inotify ] && watch=${fd##*/}
  done
  [ -n "$watch" ] && break
  sleep 0.05
done
kill -TERM $pid
wait_exit $pid
[ -n "$watch" ] || fail "the device watch never started: $(cat "$WORK/free.stderr")"

# Room for the inotify and one more: the watch has no pipe. (Once it has
# given its inotify back, two numbers are free for a moment's pipe: the
# sanitizer build opens one for its checks now and then.)
limit=$((watch + 2))
bare_kelda $limit >"$WORK/files.stdout" 2>"$WORK/files.stderr" &
pid=$!
wait_window Kelda >/dev/null
notice='the device watch gets no notices of new devices: Too many open files'
for _ in $(seq 200); do
  grep -q "$notice" "$WORK/files.stderr" && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
kill -TERM $pid
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "ulimit -n $limit: exit code $EXIT_CODE: $(cat "$WORK/files.stderr")"
grep -q "$notice" "$WORK/files.stderr" ||
  fail "ulimit -n $limit: the notice does not read as a sentence: $(cat "$WORK/files.stderr")"
echo "PASS"
