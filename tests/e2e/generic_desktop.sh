# The game built on the generic twins and SDL alone (kelda-generic: no
# Linux, X11 or POSIX piece of the desktop), as a new system's port starts,
# under Xvfb through SDL's own X11 driver: the start-up picture exactly as
# composed, the toss-in by a click on GAME, the cook moved by the arrow keys,
# and EXIT closing it with 0.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/places.bash"
start_xvfb 1024x768
GENERIC="$BUILD_DIR/kelda-generic"
[ -x "$GENERIC" ] || fail "no $GENERIC"
shot() { shoot "$win" "$WORK/$1.png"; echo "$WORK/$1.png"; }

# No system piece is linked in: none of the calls that the Linux, X11 and
# POSIX pieces make (X11's and the sound library's are reached by dlopen).
for symbol in inotify_init1 dlopen posix_spawn getrlimit pipe; do
  nm -D --undefined-only "$GENERIC" | grep -qw "$symbol" && fail "kelda-generic calls $symbol"
done
nm -C "$GENERIC" | grep -q "kelda::DeviceWatch\|kelda::NodeWatch\|kelda::choose_video" &&
  fail "kelda-generic holds a Linux piece"

echo "" | "$REPLAY" --frame "$WORK/expected.bmp" >/dev/null
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$GENERIC" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_window Kelda)
read -r _ _ w h < <(geometry "$win")
[ "$w $h" = "373 229" ] || fail "the window is $w x $h"
shoot_until_same "$win" "$WORK/start.png" "$WORK/expected.bmp"
[ "$DIFF" = 0 ] || fail "the start-up picture differs from the composed one in $DIFF pixels"

click_at "$win" 338 32  # GAME
# The toss-in shows all three cooks, then the cook alone at column 1.
s="$WORK/played.png"
wait_toss_in "$win" "$s" "GAME"
bare "$s" "$POV1_HEAD" && fail "after the toss-in the cook stands at column 1"
xdotool key --window "$win" Right
xdotool key --window "$win" Right
moved=no
for _ in $(seq 20); do
  s=$(shot moved)
  if bare "$s" "$POV1_HEAD" && ! bare "$s" "$POV3_HEAD"; then moved=yes; break; fi
  sleep 0.05
done
[ $moved = yes ] || fail "two Right presses did not take the cook to column 3"

click_at "$win" 338 59  # EXIT
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE: $(cat "$WORK/stderr")"
echo "PASS"
