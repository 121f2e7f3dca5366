# On a 4K screen the window opens at twice its size, centred, every pixel of
# the start-up picture a crisp 2 x 2 block; Ctrl+Plus and Ctrl+Minus step the
# scale and keep the window centred and of fixed size, and the close button
# works at its scaled place.
# Leaves the 2x picture as screenshot.png (`make screenshot` puts it in docs/).
source "$(dirname "$0")/lib.bash"
unset GDK_SCALE QT_SCALE_FACTOR  # the size of the screen alone decides
SCREEN_W=3840 SCREEN_H=2160
start_xvfb ${SCREEN_W}x${SCREEN_H}

"$KELDA" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_window Kelda)
echo "" | "$REPLAY" --frame "$WORK/expected.bmp" >/dev/null

# The window at scale $1: its size, its place, and the picture, which must be
# the composed frame with each pixel repeated $1 x $1 times. Resizing and
# repainting take the game a moment, so each is looked at until it holds.
check_scale() {
  local n=$1 w=$((373 * $1)) h=$((229 * $1)) x y ww hh diff=
  for _ in $(seq 100); do
    read -r x y ww hh < <(geometry "$win")
    [ "$ww $hh" = "$w $h" ] && break
    sleep 0.05
  done
  [ "$ww $hh" = "$w $h" ] || fail "at scale $n the window is $ww x $hh, not $w x $h"
  [ "$x $y" = "$(((SCREEN_W - w) / 2)) $(((SCREEN_H - h) / 2))" ] || fail "at scale $n the window at $x,$y is not centred"
  local hints
  hints=$(xprop -id "$win" WM_NORMAL_HINTS)
  grep -q "minimum size: $w by $h" <<<"$hints" && grep -q "maximum size: $w by $h" <<<"$hints" ||
    fail "at scale $n the window manager may resize the window: $hints"
  convert "$WORK/expected.bmp" -scale "$((n * 100))%" "$WORK/expected-$n.png"
  for _ in $(seq 20); do
    shoot "$win" "$WORK/shot-$n.png"
    diff=$(differing_pixels "$WORK/shot-$n.png" "$WORK/expected-$n.png")
    [ "$diff" = 0 ] && return 0
    sleep 0.1
  done
  fail "at scale $n the picture differs from the enlarged frame in $diff pixels"
}

check_scale 2
cp "$WORK/shot-2.png" "$WORK/screenshot.png"
xdotool key --window "$win" ctrl+plus
check_scale 3
xdotool key --window "$win" ctrl+minus ctrl+minus
check_scale 1
xdotool key --window "$win" ctrl+plus
check_scale 2

click_at "$win" $((338 * 2)) $((59 * 2))  # the close button, scaled
wait_exit $pid
rc=$EXIT_CODE
[ "$rc" = 0 ] || fail "exit code $rc after the close button at scale 2"
[ ! -s "$WORK/stderr" ] || fail "unexpected output on stderr: $(cat "$WORK/stderr")"
echo "PASS"
