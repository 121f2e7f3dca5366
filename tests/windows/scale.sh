# kelda.exe on a monitor of 192 DPI (Wine's LogPixels): the window starts at
# twice its size, centred, drawn from the 2x picture set exactly as the
# replay tool composes it; Ctrl+Minus and Ctrl+Plus step it down and up,
# F11 and Alt+Enter switch to full screen and back; told that its monitor's
# DPI is another, it takes that DPI's factor.
source "$(dirname "$0")/lib.bash"
start_wine wm
dpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
# The prefix is shared: it goes back to 96 DPI however the test ends.
trap 'dpi 96; wineserver -k 2>/dev/null || true; kill $WM_PID 2>/dev/null; kill $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true' EXIT
dpi 192
echo "" | "$REPLAY" --factor 2 --frame "$WORK/expected-2x.bmp" >/dev/null

wine "$EXE" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=
for _ in $(seq 400); do
  win=$(viewable_windows Kelda | head -n 1)
  [ -n "$win" ] && break
  sleep 0.05
done
[ -n "$win" ] || fail "no window of the game appeared"

# Centred on 1024 x 768 at factor N.
centred() { echo "$(((1024 - 373 * $1) / 2)) $(((768 - 229 * $1) / 2)) $((373 * $1)) $((229 * $1))"; }

until_placed "$(centred 2)" "start at 192 DPI"
shoot_until_same "$win" "$WORK/start-2x.png" "$WORK/expected-2x.bmp"
[ "$DIFF" = 0 ] || fail "the picture at twice the size differs from the composed one in $DIFF pixels"
activate "$win"
xdotool key ctrl+minus
until_placed "$(centred 1)" "Ctrl+Minus"
xdotool key ctrl+plus
until_placed "$(centred 2)" "Ctrl+Plus"
xdotool key F11
until_placed "0 0 1024 768" "F11"
xdotool key F11
until_placed "$(centred 2)" "F11 again"
xdotool key alt+Return
until_placed "0 0 1024 768" "Alt+Enter"
xdotool key alt+Return
until_placed "$(centred 2)" "Alt+Enter again"

# Windows' word that the window is now on a monitor of another DPI
# (WM_DPICHANGED, sent by a helper as Windows sends it): the window takes the
# factor it would start at there, centred, drawn from that factor's pictures.
# The prefix says 192 throughout, so only the message brings 1:1.
echo "" | "$REPLAY" --frame "$WORK/expected-1x.bmp" >/dev/null
for step in "96 1" "192 2" "96 1"; do
  read -r to factor <<<"$step"
  wine "$WINDOWS_BUILD/kelda-dpi-changed.exe" "$to" >"$WORK/dpi-changed.log" 2>&1 ||
    fail "kelda-dpi-changed $to: $(cat "$WORK/dpi-changed.log")"
  until_placed "$(centred "$factor")" "WM_DPICHANGED to $to DPI"
  shoot_until_same "$win" "$WORK/dpi-$to.png" "$WORK/expected-${factor}x.bmp"
  [ "$DIFF" = 0 ] || fail "at $to DPI the picture differs from the composed one at factor $factor in $DIFF pixels"
done
# The scale keys go on from the factor the monitor gave.
activate "$win"
xdotool key ctrl+plus
until_placed "$(centred 2)" "Ctrl+Plus after WM_DPICHANGED to 96 DPI"
xdotool key alt+F4
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after Alt+F4"
echo "PASS"
