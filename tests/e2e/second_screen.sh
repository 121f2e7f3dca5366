# An X server of two screens: DISPLAY=:N.1 names the second, where SDL 2
# cannot open a window (it opens on the first whatever DISPLAY says), so the
# game refuses with one line that says what to set, and shows no window on
# either screen; DISPLAY=:N.0 opens it on the first as ever.
source "$(dirname "$0")/lib.bash"
: >"$WORK/xvfb.display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -screen 1 800x600x24 -noreset -nolisten tcp \
  3>"$WORK/xvfb.display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
trap 'pkill -9 -P $$ -x kelda 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  read -r n <"$WORK/xvfb.display" || true
  [ -n "${n:-}" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done
DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 || fail "Xvfb gave no display: $(cat "$WORK/xvfb.log")"

DISPLAY=":$n.1" "$KELDA" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
wait_exit $pid
[ "$EXIT_CODE" = 1 ] || fail "DISPLAY=:$n.1: exit code $EXIT_CODE"
[ "$(wc -l <"$WORK/stderr")" = 1 ] || fail "DISPLAY=:$n.1: not one line on stderr: $(cat "$WORK/stderr")"
grep -qF "DISPLAY=:$n.1 names screen 1 of its X server, and the window can open only on the first: set DISPLAY=:$n" \
  "$WORK/stderr" || fail "DISPLAY=:$n.1: stderr says $(cat "$WORK/stderr")"
for s in 0 1; do
  [ -z "$(DISPLAY=":$n.$s" viewable_windows Kelda)" ] || fail "DISPLAY=:$n.1: a window was shown on screen $s"
done

export DISPLAY=":$n.0"
"$KELDA" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_window Kelda)
kill -TERM $pid
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "DISPLAY=:$n.0: exit code $EXIT_CODE"
echo "PASS"
