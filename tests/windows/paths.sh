# kelda.exe unpacked into a folder whose name has spaces and letters beyond
# ASCII finds its cues beside itself and plays: started from another current
# folder, and as a shortcut starts it (`start /d` with the folder to start
# in). Each time GAME starts a game and EXIT ends it with exit code 0.
source "$(dirname "$0")/lib.bash"
start_wine
dir="$WORK/Kelda spiel – Ärger ñ 日本"
mkdir -p "$dir" "$WORK/elsewhere"
cp "$EXE" "$ASSETS/1.wav" "$ASSETS/2.wav" "$dir/"
echo "" | "$REPLAY" --frame "$WORK/startup.bmp" >/dev/null

# Plays one game in the window that has just come and closes it.
play_and_exit() {
  local win=$1 what=$2
  shoot_until_same "$win" "$WORK/$what-start.png" "$WORK/startup.bmp"
  [ "$DIFF" = 0 ] || fail "$what: the start-up picture differs in $DIFF pixels"
  click_at "$win" 338 32  # GAME: the toss-in shows all three cooks
  local changed=no
  for _ in $(seq 40); do
    shoot "$win" "$WORK/$what-game.png"
    [ "$(differing_pixels "$WORK/$what-game.png" "$WORK/startup.bmp")" != 0 ] && { changed=yes; break; }
    sleep 0.05
  done
  [ $changed = yes ] || fail "$what: GAME started no game"
  sleep 0.5
  click_at "$win" 338 59  # EXIT
}

# From another current folder.
(cd "$WORK/elsewhere" && exec wine "$dir/kelda.exe" >"$WORK/elsewhere.out" 2>&1) &
pid=$!
play_and_exit "$(wait_game_window)" elsewhere
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "started from another folder: exit code $EXIT_CODE"

# As a shortcut: the program's full path with the folder to start in.
winpath=$(windows_path "$dir/kelda.exe")
(cd "$WORK/elsewhere" && exec wine start /wait /d "${winpath%\\kelda.exe}" "$winpath" >"$WORK/start.out" 2>&1) &
pid=$!
play_and_exit "$(wait_game_window)" start
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "started with start /d: exit code $EXIT_CODE"
echo "PASS"
