# The cues of kelda.exe under Wine reach the sound output in the order the
# rules request them, and S silences them. The output is SDL's disk driver,
# writing the mixed samples to a file in real time; cues.py finds each cue in
# it and compares them with the replay tool's trace of the same game.
source "$(dirname "$0")/lib.bash"
start_wine wm
SCORE=40x21+89+54
raw="$WORK/output.raw"

# GAME, and nothing more: the cook catches the cutlet at 3.65 s (score 1).
printf '0 press 335 30 left\n0 release 335 30 left\n3700 idle\n' |
  "$REPLAY" --frame "$WORK/caught.bmp" >/dev/null
printf '0 press 335 30 left\n0 release 335 30 left\n8000 idle\n' | "$REPLAY" >"$WORK/game.trace"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$(windows_path "$raw") wine "$EXE" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_game_window)
activate "$win"
click_at "$win" 338 32  # GAME
# S once the score shows 1: the toss-in's cue, seven steps and the catch's
# toss have been requested by then.
caught=no
for _ in $(seq 120); do
  shoot "$win" "$WORK/shot.png"
  [ "$(differing_pixels "$WORK/shot.png" "$WORK/caught.bmp" "$SCORE")" = 0 ] && { caught=yes; break; }
  sleep 0.02
done
[ $caught = yes ] || fail "the score never went to 1"
xdotool key s
sleep 2.5  # five more steps, a drop and a new round's toss, all silent
click_at "$win" 338 59  # EXIT
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
[ -s "$raw" ] || fail "SDL's disk driver wrote no output"
python3 "$(dirname "$0")/cues.py" "$raw" "$ASSETS" "$WORK/game.trace" 9 || fail "the cues are wrong"
echo "PASS"
