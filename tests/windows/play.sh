# A short game of kelda.exe under Wine, driven by xdotool, each step checked
# against the replay tool's picture of the same moment: GAME and the toss-in,
# the cook alone at the left, the cutlet caught there (the score goes to 1),
# the sausage and the fish dropped and eaten, the new round's toss-in, and
# Right taking the cook to the middle. Only the parts of the picture that
# the step is about are compared: the foods keep flying meanwhile.
source "$(dirname "$0")/lib.bash"
start_wine wm

# Parts of the picture, W x H + X + Y: the three cooks' heads (nothing flies
# over them), the score, the floor where the mice eat.
HEADS=(24x17+116+93 25x17+165+93 20x17+214+93)
SCORE=40x21+89+54
FLOOR=200x30+89+145

game="0 press 335 30 left
0 release 335 30 left"
replay() { printf '%s\n' "$game" "$2" | "$REPLAY" "${@:3}" >"$WORK/$1.trace"; }
replay toss "10 idle" --repaint-frames "$WORK/toss"       # toss-1: the three cooks, foods in the pans
replay alone "500 idle" --frame "$WORK/alone.bmp"         # the toss-in over: the cook alone at 1
replay caught "3700 idle" --frame "$WORK/caught.bmp"      # the cutlet caught and tossed: score 1
replay eaten "4100 idle" --repaint-frames "$WORK/eaten"   # eaten-3: the drop, the mice eating
replay right "5500 key 39
5510 keyup 39
5600 idle" --frame "$WORK/right.bmp"                       # Right in the new round: the cook at 2
grep -q 'score=1 ' "$WORK/caught.trace" || fail "the replay caught nothing by 3.7 s: the test's script is stale"
grep -q 'drops=1 ' "$WORK/eaten.trace" || fail "the replay dropped nothing by 4.1 s: the test's script is stale"
[ -f "$WORK/eaten-3.bmp" ] || fail "the replay made no picture of the drop"

wine "$EXE" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_game_window)
activate "$win"
shot=0

# Waits up to $2 seconds until the window equals picture $1 in every region
# given after it; fails naming the step $3 otherwise.
until_like() {
  local picture=$1 seconds=$2 step=$3 region same
  shift 3
  for _ in $(seq $((seconds * 20))); do
    shot=$((shot + 1))
    shoot "$win" "$WORK/shot-$shot.png"
    same=yes
    for region in "$@"; do
      [ "$(differing_pixels "$WORK/shot-$shot.png" "$picture" "$region")" = 0 ] || { same=no; break; }
    done
    [ $same = yes ] && return 0
    rm -f "$WORK/shot-$((shot - 1)).png"  # the last one is kept to look at
  done
  fail "$step: the window never looked as the replay tool's picture $(basename "$picture") (last: shot-$shot.png)"
}

click_at "$win" 338 32  # GAME
until_like "$WORK/toss-1.bmp" 2 "the toss-in" "${HEADS[@]}"
until_like "$WORK/alone.bmp" 2 "after the toss-in" "${HEADS[@]}"
until_like "$WORK/caught.bmp" 6 "the catch" "$SCORE"
until_like "$WORK/eaten-3.bmp" 3 "the drop" "$FLOOR" "$SCORE"
until_like "$WORK/toss-1.bmp" 3 "the new round's toss-in" "${HEADS[@]}"
until_like "$WORK/alone.bmp" 2 "after the new round's toss-in" "${HEADS[@]}"
xdotool key Right
until_like "$WORK/right.bmp" 2 "Right" "${HEADS[@]}"

click_at "$win" 338 59  # EXIT
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after EXIT"
echo "PASS"
