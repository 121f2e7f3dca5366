# A wave file that is missing or no sound ends the start: no game window,
# a message naming the file, exit code 1. "2.wav" is tried first.
source "$(dirname "$0")/lib.bash"
start_xvfb 1024x768

check_case() {
  local name=$1 two=$2 one=$3 named=$4
  local dir="$WORK/$name"
  mkdir -p "$dir"
  cp "$KELDA" "$dir/kelda"
  case $two in ok) cp "$ASSETS/2.wav" "$dir/";; text) echo "not a sound" >"$dir/2.wav";; esac
  case $one in ok) cp "$ASSETS/1.wav" "$dir/";; text) echo "not a sound" >"$dir/1.wav";; esac
  "$dir/kelda" >"$dir/stdout" 2>"$dir/stderr" &
  local pid=$!
  local box
  box=$(wait_window Kelda)  # the message box, under the program's caption
  read -r _ _ w h < <(geometry "$box")
  [ "$w $h" != "373 229" ] || fail "$name: the game window was shown"
  for id in $(viewable_windows Kelda); do
    read -r _ _ w h < <(geometry "$id")
    [ "$w $h" != "373 229" ] || fail "$name: the game window is on screen"
  done
  # Dismiss the message box: Return on it, again until the program has gone.
  for _ in $(seq 50); do
    kill -0 $pid 2>/dev/null || break
    xdotool key --window "$box" Return >/dev/null 2>&1 || true
    sleep 0.1
  done
  wait_exit $pid
  rc=$EXIT_CODE
  [ "$rc" = 1 ] || fail "$name: exit code $rc"
  grep -q "\"$named\"" "$dir/stderr" || fail "$name: the message does not name $named: $(cat "$dir/stderr")"
  if [ "$named" = 2.wav ]; then
    grep -q '1\.wav' "$dir/stderr" && fail "$name: 1.wav was tried after 2.wav failed"
  fi
  return 0
}

check_case missing-2 none ok 2.wav
check_case missing-1 ok none 1.wav
check_case text-2 text ok 2.wav
check_case missing-both none none 2.wav
echo "PASS"
