# kelda.exe without its cues: a missing 1.wav, a 2.wav that is a folder or
# that another program holds open (and, as only Wine can have them, a pipe
# or a device). Each time the native message box names the file, the
# program ends with exit code 1 once it is dismissed, and no window of the
# game appeared; the reason is in the system's own words, not POSIX's, and
# the box ends with what to do: keep the two waves beside kelda.exe, extract
# the whole zip. And --version: answered in a box (a windowed program has no
# console), exit code 0.
source "$(dirname "$0")/lib.bash"
start_wine

# name | what is done to the copy's folder | what the message must say (with
# the path's backslashes written as slashes)
cases=(
  "missing|rm 1.wav|Cannot open \"1.wav\" (Z:*/missing/1.wav): *"
  "folder|rm 2.wav; mkdir 2.wav|Cannot open \"2.wav\" (Z:*/folder/2.wav): it is a folder, not a regular file *"
  # Windows has neither in a folder, but under Wine a FIFO with no writer or
  # a device may be there: refused at once, not waited on.
  "pipe|rm 2.wav; mkfifo 2.wav|Cannot open \"2.wav\" (Z:*/pipe/2.wav): *"
  "device|rm 2.wav; ln -s /dev/zero 2.wav|Cannot open \"2.wav\" (Z:*/device/2.wav): *"
  # Held open by another program that shares it with nobody: in use, in the
  # system's words (Wine's for Windows' "being used by another process"),
  # not "Permission denied".
  "held|hold 2.wav|Cannot open \"2.wav\" (Z:*/held/2.wav): Sharing violation *"
)
# Holds file $1 of the current folder open from another Windows program
# (until the test ends), once it has it.
hold() {
  wine "$WINDOWS_BUILD/kelda-hold-file.exe" "$(windows_path "$1")" 120 >holder.txt 2>&1 &
  for _ in $(seq 200); do
    grep -q held holder.txt && return 0
    sleep 0.05
  done
  fail "the file could not be held open: $(cat holder.txt)"
}
for c in "${cases[@]}"; do
  IFS='|' read -r name change message <<<"$c"
  dir="$WORK/$name"
  mkdir -p "$dir"
  cp "$EXE" "$ASSETS/1.wav" "$ASSETS/2.wav" "$dir/"
  (cd "$dir" && eval "$change")

  wine "$dir/kelda.exe" >"$WORK/$name.stdout" 2>"$WORK/$name.stderr" &
  pid=$!
  wine "$BOX" Kelda 20 >"$WORK/$name.box" 2>&1 || fail "$name: no message box came: $(cat "$WORK/$name.box")"
  game_window_shown && fail "$name: the game's window appeared beside the message box"
  tr -d '\r' <"$WORK/$name.box" | tr '\\' / >"$WORK/$name.text"
  found=no
  while IFS= read -r line; do
    # shellcheck disable=SC2053  # the message is a pattern: the folder's Z: path varies
    [[ "${line#*: }" == $message ]] && found=yes
  done <"$WORK/$name.text"
  grep -qF "\\$name\\" "$WORK/$name.box" || fail "$name: the path is not written with Windows separators"
  [ $found = yes ] || fail "$name: the message box does not say '$message': $(cat "$WORK/$name.text")"
  grep -q 'No such file or directory\|Permission denied' "$WORK/$name.text" && fail "$name: the reason is in POSIX's words"
  grep -q 'Keep 1.wav and 2.wav in the same folder as kelda.exe: extract the whole zip first' "$WORK/$name.text" ||
    fail "$name: the message box does not end with what to do: $(cat "$WORK/$name.text")"
  wait_exit $pid
  [ "$EXIT_CODE" = 1 ] || fail "$name: exit code $EXIT_CODE after the message box, not 1"
done
wine "$EXE" --version >"$WORK/version.stdout" 2>"$WORK/version.stderr" &
pid=$!
wine "$BOX" Kelda 20 >"$WORK/version.box" 2>&1 || fail "--version: no box came: $(cat "$WORK/version.box")"
game_window_shown && fail "--version: the game's window appeared"
tr -d '\r' <"$WORK/version.box" | grep -qx 'Static: Kelda [0-9][0-9.]*' || fail "--version: the box says $(cat "$WORK/version.box")"
wait_exit $pid
[ "$EXIT_CODE" = 0 ] || fail "--version: exit code $EXIT_CODE"
echo "PASS"
