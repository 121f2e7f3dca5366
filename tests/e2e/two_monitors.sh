# Two monitors side by side (Xephyr, its two screens joined with Xinerama:
# 1024 x 768 at the left, 1920 x 1080 right of it), SDL seeing them as one
# display. The window starts centred on the first; moved onto the second,
# Ctrl+Plus and Ctrl+Minus keep it there, about its own centre, up to the
# factor that fits the second monitor (3 times, which the first has no room
# for), and near the second's far corner they keep it within that monitor.
# Under a window manager (full screen is its to grant), F11 fills the second
# monitor, and leaving full screen brings the window back where it was on the
# second, not onto the first.
source "$(dirname "$0")/lib.bash"
command -v Xephyr >/dev/null || fail "Xephyr is not installed (make test installs the package xserver-xephyr)"
start_xvfb 3200x1400
: >"$WORK/xephyr.display"
Xephyr -displayfd 3 -screen 1024x768 -screen 1920x1080 +xinerama -noreset -nolisten tcp \
  3>"$WORK/xephyr.display" >"$WORK/xephyr.log" 2>&1 &
XEPHYR_PID=$!
trap 'pkill -9 -P $$ -x kelda 2>/dev/null || true; kill ${WM_PID:-} $XEPHYR_PID $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  read -r n <"$WORK/xephyr.display" || true
  [ -n "${n:-}" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done
export DISPLAY=":$n"
xdpyinfo >/dev/null 2>&1 || fail "Xephyr gave no display: $(cat "$WORK/xephyr.log")"
start_window_manager

"$KELDA" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_window Kelda)

# Waits until the window is $1 x $2 at $3,$4.
wait_at() {
  local x y w h
  for _ in $(seq 100); do
    read -r x y w h < <(geometry "$win")
    [ "$w $h $x $y" = "$1 $2 $3 $4" ] && return 0
    sleep 0.05
  done
  fail "$5: the window is $w x $h at $x,$y, not $1 x $2 at $3,$4"
}

wait_at 373 229 325 269 "at start, centred on the first monitor"
xdotool windowmove "$win" 2000 500
wait_at 373 229 2000 500 "moved onto the second monitor"
xdotool key --window "$win" ctrl+plus
wait_at 746 458 1813 385 "twice the size, about its centre"
xdotool key --window "$win" ctrl+plus
wait_at 1119 687 1626 270 "three times, which only the second monitor has room for"
xdotool windowmove "$win" 2600 700
wait_at 1119 687 2600 700 "moved to the second monitor's far corner"
xdotool key --window "$win" ctrl+minus
wait_at 746 458 2198 622 "twice the size again, kept within the second monitor"

xdotool key --window "$win" F11
wait_at 1920 1080 1024 0 "full screen on the second monitor"
xdotool key --window "$win" F11
wait_at 746 458 2198 622 "out of full screen, back in its place on the second monitor"

kill -TERM $pid
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo "PASS"
