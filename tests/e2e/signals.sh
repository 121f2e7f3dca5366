# SIGTERM, SIGINT (sent to the game's whole process group, as Ctrl+C does)
# and SIGHUP end the game in each state of play: waiting for the first game,
# and in play with the foods in the air. TERM and INT close it as the close
# button does (exit code 0); HUP ends it by its default action. No process of
# the game is left. (The error box's states: message_box.sh.) The game is
# started with SIGINT at its default, as from a terminal: a script's
# background commands ignore it.
source "$(dirname "$0")/lib.bash"
start_xvfb 1024x768
echo "" | "$REPLAY" --frame "$WORK/expected.bmp" >/dev/null

check() {
  local state=$1 how=$2 code=$3 name="$1-$2"
  env --default-signal=INT setsid "$KELDA" >"$WORK/$name-stdout" 2>"$WORK/$name-stderr" &
  local pid=$!
  local win
  win=$(wait_window Kelda)
  shoot_until_same "$win" "$WORK/$name.png" "$WORK/expected.bmp"
  [ "$DIFF" = 0 ] || fail "$name: the start-up picture never came"
  if [ "$state" = playing ]; then
    click_at "$win" 338 32
    sleep 1
  fi
  case $how in
    ctrl-c) kill -INT -- "-$pid" ;;
    *) kill "-$how" "$pid" ;;
  esac
  wait_exit $pid
  [ "$EXIT_CODE" = "$code" ] || fail "$name: exit code $EXIT_CODE, expected $code"
  pgrep -s "$pid" >/dev/null && fail "$name: a process of the game is left: $(pgrep -a -s "$pid")"
  [ ! -s "$WORK/$name-stderr" ] || fail "$name: output on stderr: $(cat "$WORK/$name-stderr")"
}

for state in waiting playing; do
  check $state TERM 0
  check $state ctrl-c 0
  check $state HUP 129
done
echo "PASS"
