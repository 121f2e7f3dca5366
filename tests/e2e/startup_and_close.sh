# The real window: borderless 373 x 229, centred, showing exactly the start-up
# picture that the headless composer gives; the close button ends it with 0,
# even straight after another button.
source "$(dirname "$0")/lib.bash"
start_xvfb 1024x768

"$KELDA" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_window Kelda)
read -r x y w h < <(geometry "$win")
[ "$w $h" = "373 229" ] || fail "window is $w x $h"
[ "$x $y" = "$(((1024 - 373) / 2)) $(((768 - 229) / 2))" ] || fail "window at $x,$y is not centred"

echo "" | "$REPLAY" --frame "$WORK/expected.bmp" >/dev/null
sleep 0.3
shoot "$win" "$WORK/startup.png"
diff=$(differing_pixels "$WORK/startup.png" "$WORK/expected.bmp")
[ "$diff" = 0 ] || fail "start-up picture differs from the composed one in $diff pixels"

# GAME and at once EXIT, 27 pixels below: two clicks, not a double click, so
# the close comes through once the toss-in is over.
click_at "$win" 338 32
click_at "$win" 338 59
wait_exit $pid
rc=$EXIT_CODE
[ "$rc" = 0 ] || fail "exit code $rc after the close button"
[ ! -s "$WORK/stderr" ] || fail "unexpected output on stderr: $(cat "$WORK/stderr")"
echo "PASS"
