# On a 3200 x 1800 screen the window opens at twice its size, centred, drawn from the
# pictures made for twice the size (not the 1:1 picture in 2 x 2 blocks);
# Ctrl+Plus and Ctrl+Minus step the scale, pick the pictures made for it, and
# keep the window centred and of fixed size; GAME and the close button work at
# their scaled places.
# Leaves the 2x picture as screenshot.png (`make screenshot` puts it in docs/).
source "$(dirname "$0")/lib.bash"
unset GDK_SCALE QT_SCALE_FACTOR  # the size of the screen alone decides
SCREEN_W=3200 SCREEN_H=1800
start_xvfb ${SCREEN_W}x${SCREEN_H}

"$KELDA" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_window Kelda)
echo "" | "$REPLAY" --frame "$WORK/expected.bmp" >/dev/null
for n in 2 3; do echo "" | "$REPLAY" --factor $n --frame "$WORK/expected-$n.bmp" >/dev/null; done

# The window at scale $1: its size, its place, and the picture, which must be
# the frame composed at that scale (from the 1:1 pictures at 1). Resizing and
# repainting take the game a moment, so each is looked at until it holds.
wait_size() {
  local n=$1 w=$((373 * $1)) h=$((229 * $1)) ww hh
  for _ in $(seq 100); do
    read -r _ _ ww hh < <(geometry "$win")
    [ "$ww $hh" = "$w $h" ] && return 0
    sleep 0.05
  done
  fail "at scale $n the window is $ww x $hh, not $w x $h"
}

check_scale() {
  local n=$1 w=$((373 * $1)) h=$((229 * $1)) x y
  wait_size "$n"
  read -r x y _ _ < <(geometry "$win")
  [ "$x $y" = "$(((SCREEN_W - w) / 2)) $(((SCREEN_H - h) / 2))" ] || fail "at scale $n the window at $x,$y is not centred"
  local hints
  hints=$(xprop -id "$win" WM_NORMAL_HINTS)
  grep -q "minimum size: $w by $h" <<<"$hints" && grep -q "maximum size: $w by $h" <<<"$hints" ||
    fail "at scale $n the window manager may resize the window: $hints"
  if [ "$n" = 1 ]; then cp "$WORK/expected.bmp" "$WORK/expected-1.bmp"; fi
  convert "$WORK/expected-$n.bmp" "$WORK/expected-$n.png"
  shoot_until_same "$win" "$WORK/shot-$n.png" "$WORK/expected-$n.png"
  [ "$DIFF" = 0 ] || fail "at scale $n the picture differs from the frame composed at that scale in $DIFF pixels"
}

check_scale 2
cp "$WORK/shot-2.png" "$WORK/screenshot.png"
convert "$WORK/expected.bmp" -scale 200% "$WORK/blocks-2.png"
blocks=$(differing_pixels "$WORK/shot-2.png" "$WORK/blocks-2.png")
[ "$blocks" -gt 10000 ] || fail "at scale 2 the picture is the 1:1 one in 2 x 2 blocks ($blocks pixels differ)"
xdotool key --window "$win" ctrl+plus
check_scale 3
xdotool key --window "$win" ctrl+minus ctrl+minus
check_scale 1
xdotool key --window "$win" ctrl+plus
check_scale 2

# GAME at its scaled place starts a game: the cook tosses, so the screen
# window changes; back at 1:1 the case is drawn from the 1:1 pictures again.
click_at "$win" $((338 * 2)) $((32 * 2))
moved=0
for _ in $(seq 40); do
  shoot "$win" "$WORK/playing.png"
  moved=$(differing_pixels "$WORK/playing.png" "$WORK/expected-2.png" 402x240+172+108)
  [ "$moved" -gt 0 ] && break
  sleep 0.05
done
[ "$moved" -gt 0 ] || fail "GAME clicked at scale 2 started no game"
xdotool key --window "$win" ctrl+minus
wait_size 1
shoot_until_same "$win" "$WORK/back-1.png" "$WORK/expected.bmp" 373x50+0+0
[ "$DIFF" = 0 ] || fail "back at 1:1 the case differs from the 1:1 picture in $DIFF pixels"
xdotool key --window "$win" ctrl+plus
wait_size 2

click_at "$win" $((338 * 2)) $((59 * 2))  # the close button, scaled
wait_exit $pid
rc=$EXIT_CODE
[ "$rc" = 0 ] || fail "exit code $rc after the close button at scale 2"
[ ! -s "$WORK/stderr" ] || fail "unexpected output on stderr: $(cat "$WORK/stderr")"
echo "PASS"
