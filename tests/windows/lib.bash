# Shared by the Windows tests: kelda.exe under Debian's Wine (64-bit) in a
# private Xvfb, with a private Wine prefix that the first test makes and the
# others reuse. Each test script is run as:
#   bash TEST.sh WINDOWS_BUILD HOST_BUILD WORK_DIR PREFIX
# WINDOWS_BUILD holds kelda.exe (make windows), HOST_BUILD kelda-replay.
# The helpers for windows, screenshots and clicks are the Linux end-to-end
# tests' own.
set -euo pipefail

WINDOWS_BUILD=$(cd "$1" 2>/dev/null && pwd || echo "$1")
HOST_BUILD=$2
# Sets WORK, REPLAY, ASSETS, fail, start_xvfb, wait_window, shoot and the rest.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.bash" "$HOST_BUILD/kelda" "$3"
export WINEPREFIX=$(realpath -m "$4")
# The size a player chose, kept in the prefix's %APPDATA%\Kelda: none is
# carried from one test to the next.
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Kelda
EXE="$WINDOWS_BUILD/kelda.exe"
BOX="$WINDOWS_BUILD/kelda-message-box.exe"
SCREEN=1024x768

# Quiet and without prompts: no debug output, 64-bit only, no offer to
# install Mono or Gecko.
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="

command -v wine >/dev/null || fail "Wine is not installed (make test installs the packages wine and wine64)"
command -v wineserver >/dev/null || fail "wineserver is not installed (package wine64)"
[ -f "$EXE" ] || fail "$EXE is missing: make windows builds it"

# The prefix, made once under a screen of the tests' size: Wine remembers the
# screen it was first started on.
ensure_prefix() {
  [ -f "$WINEPREFIX/.kelda-ready" ] && return 0
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot --init >"$WORK/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -n 5 "$WORK/wineboot.log")"
  wineserver -w
  [ -d "$WINEPREFIX/drive_c/windows" ] || fail "wineboot made no prefix in $WINEPREFIX"
  touch "$WINEPREFIX/.kelda-ready"
}

# Xvfb, the prefix and, when asked (`wm`), openbox. On exit every process of
# this prefix is ended, then the window manager and Xvfb.
start_wine() {
  start_xvfb "$SCREEN"
  trap 'wineserver -k 2>/dev/null || true; [ -n "${WM_PID:-}" ] && kill $WM_PID 2>/dev/null; kill $XVFB_PID 2>/dev/null || true; wait 2>/dev/null || true' EXIT
  ensure_prefix
  WM_PID=
  if [ "${1:-}" = wm ]; then
    start_window_manager
  fi
}

# The Windows form of a path on this machine (Wine's drive Z: is /).
windows_path() {
  local p
  p=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  echo "Z:${p//\//\\}"
}

# The id of the game's window: named Kelda and 373 x 229 (the message box has
# the same caption), waiting up to 20 s (Wine takes a moment to start).
wait_game_window() {
  local id
  for _ in $(seq 400); do
    for id in $(viewable_windows Kelda); do
      read -r _ _ w h < <(geometry "$id")
      [ "$w x $h" = "373 x 229" ] && { echo "$id"; return 0; }
    done
    sleep 0.05
  done
  fail "no window of the game appeared"
}

# Waits until the window $win is at X,Y and W x H ($1: "X Y W H"), up to
# 5 s; fails naming $2.
until_placed() {
  local want=$1 what=$2 now=
  for _ in $(seq 100); do
    now=$(geometry "$win" | tr '\n' ' ' | sed 's/ $//')
    [ "$now" = "$want" ] && return 0
    sleep 0.05
  done
  fail "$what: the window is at $now (X Y W H), not $want"
}

# Whether a game window (named Kelda, 373 x 229) is on the screen now.
game_window_shown() {
  local id
  for id in $(viewable_windows Kelda); do
    read -r _ _ w h < <(geometry "$id")
    [ "$w x $h" = "373 x 229" ] && return 0
  done
  return 1
}

# Makes window $1 the active one through the window manager and waits until
# it is (Wine takes keys only for the window it has been told is active),
# up to 5 s.
activate() {
  for _ in $(seq 50); do
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$(($1))" ] && { sleep 0.1; return 0; }
    sleep 0.1
  done
  fail "the window manager never made the game's window active"
}
