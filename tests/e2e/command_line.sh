# --help and --version answer on stdout and end with exit code 0, with no
# display needed and no window shown; anything else starts the game.
source "$(dirname "$0")/lib.bash"

env -u DISPLAY -u WAYLAND_DISPLAY "$KELDA" --help >"$WORK/help" 2>"$WORK/help.err" || fail "--help: exit code $?"
grep -q '^usage: kelda \[--help | --version\]' "$WORK/help" || fail "--help gives no usage: $(cat "$WORK/help")"
grep -q 'Ctrl+Plus' "$WORK/help" || fail "--help does not tell how to make the window larger"
[ ! -s "$WORK/help.err" ] || fail "--help wrote to stderr: $(cat "$WORK/help.err")"

env -u DISPLAY -u WAYLAND_DISPLAY "$KELDA" --version >"$WORK/version" 2>&1 || fail "--version: exit code $?"
grep -qx 'Kelda [0-9][0-9.]*' "$WORK/version" || fail "--version says: $(cat "$WORK/version")"
echo "PASS"
