# A wave file that is missing, no sound, or not a regular file at all (a
# named pipe, which a plain open would wait on for ever, a folder, an endless
# device) ends the start at once: no game window, a message naming the file,
# exit code 1. "2.wav" is tried first; when it fails, "1.wav" is not opened,
# but named in the same message when it is missing too. Without a display to
# open the window on, the start ends at once too, with one line on stderr and
# exit code 1, and SDL's off-screen driver is taken only when SDL_VIDEODRIVER
# asks for it.
source "$(dirname "$0")/lib.bash"
start_xvfb 1024x768

make_wave() {
  case $2 in
    ok) cp "$ASSETS/$(basename "$1")" "$1" ;;
    text) echo "not a sound" >"$1" ;;
    fifo) mkfifo "$1" ;;
    folder) mkdir "$1" ;;
    device) ln -s /dev/zero "$1" ;;
    none) ;;
  esac
}

check_case() {
  local name=$1 two=$2 one=$3 named=$4
  local dir="$WORK/$name"
  mkdir -p "$dir"
  cp "$KELDA" "$dir/kelda"
  make_wave "$dir/2.wav" "$two"
  make_wave "$dir/1.wav" "$one"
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
  dismiss_box_and_wait $pid "$box"
  rc=$EXIT_CODE
  [ "$rc" = 1 ] || fail "$name: exit code $rc"
  grep -q "\"$named\"" "$dir/stderr" || fail "$name: the message does not name $named: $(cat "$dir/stderr")"
  if [ "$named" = 2.wav ]; then
    if [ "$one" = none ]; then
      grep -q '"1\.wav" is missing too' "$dir/stderr" || fail "$name: the message does not name 1.wav: $(cat "$dir/stderr")"
    else
      grep -q '1\.wav' "$dir/stderr" && fail "$name: 1.wav was tried after 2.wav failed"
    fi
  fi
  return 0
}

check_case missing-2 none ok 2.wav
check_case missing-1 ok none 1.wav
check_case text-2 text ok 2.wav
check_case missing-both none none 2.wav
check_case fifo-2 fifo ok 2.wav
check_case fifo-1 ok fifo 1.wav
check_case folder-2 folder ok 2.wav
check_case device-1 ok device 1.wav
grep -q 'named pipe' "$WORK/fifo-2/stderr" || fail "fifo-2: the message does not say what 2.wav is: $(cat "$WORK/fifo-2/stderr")"

# Started with the environment less DISPLAY, WAYLAND_DISPLAY and
# SDL_VIDEODRIVER, plus the given settings: exit code 1, no window on the X
# server, and on stderr one line with `said` in it.
check_display_case() {
  local name=$1 said=$2 waves=$3
  shift 3
  local dir="$WORK/$name"
  mkdir -p "$dir"
  cp "$KELDA" "$dir/kelda"
  [ "$waves" = waves ] && cp "$ASSETS/1.wav" "$ASSETS/2.wav" "$dir/"
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" "$dir/kelda" >"$dir/stdout" 2>"$dir/stderr" &
  local pid=$!
  wait_exit $pid
  [ "$EXIT_CODE" = 1 ] || fail "$name: exit code $EXIT_CODE"
  [ "$(wc -l <"$dir/stderr")" = 1 ] || fail "$name: not one line on stderr: $(cat "$dir/stderr")"
  grep -qF "$said" "$dir/stderr" || fail "$name: stderr does not say '$said': $(cat "$dir/stderr")"
  [ -z "$(viewable_windows Kelda)" ] || fail "$name: a window was shown"
  return 0
}

unused=$(free_display $((${DISPLAY#:} + 1)))
check_display_case no-display "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set" waves
check_display_case dead-display "no display to open the window on: DISPLAY=:$unused cannot be opened" waves \
  DISPLAY=":$unused"
# Asked for, the off-screen driver is taken: the start goes on to the wave
# files, and here ends at the missing one.
check_display_case offscreen-asked '"2.wav"' none SDL_VIDEODRIVER=offscreen
echo "PASS"
