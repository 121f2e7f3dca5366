# Shared by the end-to-end tests: a private X server, windows, screenshots.
# Each test script is run as: bash TEST.sh PATH/TO/kelda WORK_DIR

set -euo pipefail

KELDA=$1
WORK=$2
BUILD_DIR=$(dirname "$KELDA")
REPLAY="$BUILD_DIR/kelda-replay"
ASSETS=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../assets" && pwd)
rm -rf "$WORK"
mkdir -p "$WORK"
# The game keeps the size a player chose in its settings folder: each test
# has its own, so that none reads what another (or the user) chose.
export XDG_CONFIG_HOME="$WORK/config"
# And a later copy opens its window off the first's, counting the copies
# that run by locks in the runtime folder: each test counts its own alone.
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_RUNTIME_DIR"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The first display number from $1 on that no X server holds.
free_display() {
  local n=$1
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  echo "$n"
}

# Starts Xvfb with the given screen size (and depth, 24 bits unless given)
# and exports DISPLAY. Xvfb picks a free display number itself and writes it
# once it is ready (-displayfd), so two tests, or a browser test's own Xvfb,
# never pick the same one. -noreset keeps it from resetting (keymap and all)
# whenever its last client leaves.
start_xvfb() {
  unset GDK_SCALE QT_SCALE_FACTOR  # the window would take the desktop's scale
  local size=${1:-1024x768} depth=${2:-24}
  local n=""
  : >"$WORK/xvfb.display"
  Xvfb -displayfd 3 -screen 0 "${size}x${depth}" -noreset -nolisten tcp 3>"$WORK/xvfb.display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  trap 'pkill -9 -P $$ -x kelda 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true; wait $XVFB_PID 2>/dev/null || true' EXIT
  for _ in $(seq 200); do
    read -r n <"$WORK/xvfb.display" || true
    if [ -n "$n" ]; then
      export DISPLAY=":$n"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 $XVFB_PID 2>/dev/null || fail "Xvfb ended before it gave a display: $(cat "$WORK/xvfb.log")"
    sleep 0.05
  done
  fail "Xvfb gave no display${n:+ (it said :$n)}"
}

# Starts openbox on the display (full screen, minimising and the like are a
# window manager's to grant) and waits up to 5 s until it runs the screen;
# its process in WM_PID.
start_window_manager() {
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  fail "the window manager did not start"
}

# Ids of the mapped windows named $1.
viewable_windows() {
  local id
  for id in $(xwininfo -root -tree | awk -v name="\"$1\":" '$2 == name {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  done
  return 0
}

# Prints the id of the first mapped window named $1, waiting up to 10 s.
wait_window() {
  local id
  for _ in $(seq 200); do
    id=$(viewable_windows "$1" | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "no window named $1 appeared"
}

# Prints the id of a mapped window named $1 other than $2, waiting up to
# $3 times 50 ms (10 s unless given): a second window of the same name.
wait_other_window() {
  local id
  for _ in $(seq "${3:-200}"); do
    id=$(viewable_windows "$1" | grep -vx "$2" | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "no other window named $1 than $2 appeared"
}

# Window geometry as "X Y W H".
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Screenshot of the window's client area to $2.
shoot() {
  import -window "$1" "$2"
}

# How many pixels differ between two pictures (optionally within a crop WxH+X+Y).
differing_pixels() {
  local a=$1 b=$2 crop=${3:-}
  if [ -n "$crop" ]; then
    convert "$a" -crop "$crop" +repage "$WORK/crop-a.png"
    convert "$b" -crop "$crop" +repage "$WORK/crop-b.png"
    compare -metric AE "$WORK/crop-a.png" "$WORK/crop-b.png" null: 2>&1 || true
  else
    compare -metric AE "$a" "$b" null: 2>&1 || true
  fi
}

# Where two pictures of one size differ, on stderr: the box round the
# differing pixels and the first of them in reading order with both colours
# (within the crop WxH+X+Y $3, if given, in its own coordinates).
describe_difference() {
  local a=$1 b=$2 crop=${3:-} mask="$WORK/difference-mask.png"
  if [ -n "$crop" ]; then
    convert "$a" -crop "$crop" +repage "$WORK/crop-a.png"
    convert "$b" -crop "$crop" +repage "$WORK/crop-b.png"
    a="$WORK/crop-a.png" b="$WORK/crop-b.png"
  fi
  rm -f "$mask"
  compare -fuzz 0 -highlight-color white -lowlight-color black -compose src "$a" "$b" "$mask" 2>/dev/null || true
  [ -f "$mask" ] || { echo "$a and $b cannot be compared (not of one size?)" >&2; return 0; }
  local left top width height first x y
  read -r left top width height < <(convert "$mask" -trim -format '%X %Y %w %h' info: 2>/dev/null || true) || true
  first=$(convert "$mask" -threshold 50% txt:- 2>/dev/null | grep -m1 -iE '#FFFFFF|white' | cut -d: -f1 || true)
  x=${first%,*} y=${first#*,}
  colour() { convert "$1" -format "%[hex:p{$x,$y}]" info: 2>/dev/null | cut -c1-6 || true; }
  echo "the differing pixels lie within ($((left)), $((top)))-($((left + width - 1)), $((top + height - 1)))${crop:+" of the crop $crop"};" \
       "the first: ($x, $y) is #$(colour "$a") in $a, #$(colour "$b") in $b" >&2
  return 0
}

# Screenshots window $1 into $2 until it equals picture $3 (within the crop
# $4, if given) or two seconds have passed, as repainting takes the game a
# moment; DIFF is then how many pixels still differ, and where they lie is
# said on stderr.
shoot_until_same() {
  DIFF=
  for _ in $(seq 20); do
    shoot "$1" "$2"
    DIFF=$(differing_pixels "$2" "$3" "${4:-}")
    [ "$DIFF" = 0 ] && return 0
    sleep 0.1
  done
  describe_difference "$2" "$3" "${4:-}"
}

# Clicks at client coordinates of window $1.
click_at() {
  local x y
  read -r x y _ _ < <(geometry "$1")
  xdotool mousemove $((x + $2)) $((y + $3)) click 1
}

# Dismisses message box $2 of process $1: Return on it, again until the
# process has gone (the box may take a moment to take keys), then waits for
# the end as wait_exit does.
dismiss_box_and_wait() {
  for _ in $(seq 50); do
    kill -0 "$1" 2>/dev/null || break
    xdotool key --window "$2" Return >/dev/null 2>&1 || true
    sleep 0.1
  done
  wait_exit "$1"
}

# Waits up to 10 s for process $1 to end and sets EXIT_CODE ("running" if it
# did not end, and then it is killed). Not in a subshell: only the shell that
# started the process can wait for it.
wait_exit() {
  EXIT_CODE=0
  for _ in $(seq 200); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$1" 2>/dev/null; then
    kill -9 "$1"
    EXIT_CODE=running
    return 0
  fi
  wait "$1" || EXIT_CODE=$?
}
