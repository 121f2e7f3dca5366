# The error box of a failed start (here: no 2.wav beside the program).
# - SIGTERM, SIGINT sent to the game's whole process group (as Ctrl+C does)
#   and SIGHUP take the box down and end the game: exit code 1 (the start
#   failed) for TERM and INT, death by HUP for HUP; and SIGKILL of the game
#   alone takes the box with it. No process of the game is left, no box on
#   screen.
# - The text is shown in full in any locale: the box under LC_ALL=C is as
#   wide as under a UTF-8 locale for a folder named in letters beyond ASCII.
# - A long path is wrapped: the box fits on the screen.
source "$(dirname "$0")/lib.bash"
start_xvfb 1024x768

# Starts the game from folder $1 in a session of its own (so that a signal
# can go to its whole group) with the rest as its environment; sets PID and
# BOX (the box's window).
start_without_wave() {
  mkdir -p "$1"
  cp "$KELDA" "$1/kelda"
  cp "$ASSETS/1.wav" "$1/"
  shift_dir=$1
  shift
  env --default-signal=INT "$@" setsid "$shift_dir/kelda" >"$shift_dir/stdout" 2>"$shift_dir/stderr" &
  PID=$!
  BOX=$(wait_window Kelda)
}

# True once no process runs the program in folder $1 (the box's included).
none_left() {
  for _ in $(seq 40); do
    pgrep -f -- "$1/kelda" >/dev/null || return 0
    sleep 0.05
  done
  return 1
}

check_signal() {
  local name=$1 how=$2 code=$3 dir="$WORK/$1"
  start_without_wave "$dir"
  case $how in
    group) kill -INT -- "-$PID" ;;
    *) kill "-$how" "$PID" ;;
  esac
  wait_exit $PID
  [ "$EXIT_CODE" = "$code" ] || fail "$name: exit code $EXIT_CODE, expected $code"
  none_left "$dir" || fail "$name: a process of the game is left: $(pgrep -af -- "$dir/kelda")"
  [ -z "$(viewable_windows Kelda)" ] || fail "$name: the box is still on screen"
}

check_signal term TERM 1
check_signal ctrl-c group 1
check_signal hangup HUP 129
check_signal killed KILL 137

# Its width under each locale, the box dismissed.
box_width() {
  local dir=$1
  shift
  start_without_wave "$dir" "$@"
  read -r _ _ w _ < <(geometry "$BOX")
  kill -TERM $PID
  wait_exit $PID
  echo "$w"
}
letters="$WORK/Ølkjær-æøå"
narrow=$(box_width "$letters" LC_ALL=C)
wide=$(box_width "$letters" LC_ALL=C.UTF-8)
[ "$narrow" = "$wide" ] || fail "the box is $narrow pixels wide under LC_ALL=C, $wide under C.UTF-8: text was lost"

long="$WORK/$(printf 'a-long-folder-name-%02d/' $(seq 1 20))"
start_without_wave "$long"
read -r x _ w h < <(geometry "$BOX")
[ "$x" -ge 0 ] && [ $((x + w)) -le 1024 ] || fail "a long path: the box is $w pixels wide at x = $x on a 1024-pixel screen"
kill -TERM $PID
wait_exit $PID
echo "PASS"
