# The first start on a screen and the next ones. The window starts at the
# largest factor whose height is at most a third of the screen's (1440
# lines: twice the size), and the size that the player chooses with the
# size keys is kept in $XDG_CONFIG_HOME/kelda for the next start, which
# begins at it; a kept size that cannot be read (not of its form, or a
# folder in the file's place) is passed over. Ctrl+Minus still gives 1:1.
source "$(dirname "$0")/lib.bash"
start_xvfb 2560x1440
KEPT="$XDG_CONFIG_HOME/kelda/window-size"

# Starts the game, checks that its window is $1 times the size, and leaves
# it running as $pid, $win.
starts_at() {
  "$KELDA" >"$WORK/stdout" 2>"$WORK/stderr" &
  pid=$!
  win=$(wait_window Kelda)
  wait_size "$1" "$2"
}
wait_size() {
  local w h
  for _ in $(seq 100); do
    read -r _ _ w h < <(geometry "$win")
    [ "$w $h" = "$((373 * $1)) $((229 * $1))" ] && return 0
    sleep 0.05
  done
  fail "$2: the window is $w x $h, not $1 times 373 x 229"
}
closes() {
  kill -TERM $pid
  wait_exit $pid
  [ "$EXIT_CODE" = 0 ] || fail "$1: exit code $EXIT_CODE"
}

starts_at 2 "the first start on 2560 x 1440"
[ ! -e "$KEPT" ] || fail "a size was kept that the player never chose"
xdotool key --window "$win" ctrl+minus
wait_size 1 "after Ctrl+Minus"
closes "at 1:1"
[ "$(cat "$KEPT")" = "factor 1" ] || fail "the chosen size is not kept: $(cat "$KEPT" 2>&1)"

starts_at 1 "the next start, after 1:1 was chosen"
xdotool key --window "$win" ctrl+plus ctrl+plus
wait_size 3 "after Ctrl+Plus twice"
closes "at 3 times"
starts_at 3 "the next start, after 3 times was chosen"
closes "at 3 times again"

echo "factor lots" >"$KEPT"
starts_at 2 "with a kept size not of its form"
closes "with a bad kept size"
rm -f "$KEPT" && mkdir "$KEPT"
starts_at 2 "with a folder where the kept size would be"
closes "with a folder for the kept size"
[ ! -s "$WORK/stderr" ] || fail "unexpected output on stderr: $(cat "$WORK/stderr")"

# A size that cannot be kept is said on stderr, once, with where and why;
# the size keys go on working.
starts_at 2 "again with a folder where the kept size would be"
xdotool key --window "$win" ctrl+minus
wait_size 1 "after Ctrl+Minus with nowhere to keep it"
xdotool key --window "$win" ctrl+plus
wait_size 2 "after Ctrl+Plus with nowhere to keep it"
closes "with nowhere to keep the size"
said=$(grep -c . "$WORK/stderr")
grep -q "^Kelda: the window's size is not kept for the next start: cannot write $KEPT: ." "$WORK/stderr" &&
  [ "$said" = 1 ] || fail "a size that cannot be kept: stderr says, $said lines: $(cat "$WORK/stderr")"
echo "PASS"
