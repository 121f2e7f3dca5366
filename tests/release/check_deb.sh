# A release's .deb as a player gets it: unpacked into a throwaway root
# (dpkg -x, no install), the game started from there through its launcher
# on a private Xvfb shows exactly the start-up picture that the composer
# gives, and its EXIT button ends it with 0 and nothing on stderr.
#
#   bash check_deb.sh DEB WORK_DIR HOST_BUILD
# HOST_BUILD holds kelda-replay, whose composer gives the picture.
DEB=$1
HOST_BUILD=$3
source "$(dirname "$0")/../e2e/lib.bash" "$HOST_BUILD/kelda" "$2"
[ -f "$DEB" ] || fail "no $DEB"

ROOT="$WORK/root"
dpkg -x "$DEB" "$ROOT" || fail "dpkg -x $DEB"
[ -L "$ROOT/usr/games/kelda" ] || fail "the package has no launcher usr/games/kelda"

unset SDL_AUDIODRIVER SDL_VIDEODRIVER
start_xvfb 1024x768
"$ROOT/usr/games/kelda" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_window Kelda)
echo "" | "$REPLAY" --frame "$WORK/expected.bmp" >/dev/null
shoot_until_same "$win" "$WORK/startup.png" "$WORK/expected.bmp"
diff=$DIFF
[ "$diff" = 0 ] || fail "the packaged game's start-up picture differs from the composed one in $diff pixels"
click_at "$win" 338 59
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "the packaged game ended with $EXIT_CODE after EXIT"
[ ! -s "$WORK/stderr" ] || fail "the packaged game wrote on stderr: $(cat "$WORK/stderr")"
echo "PASS"
