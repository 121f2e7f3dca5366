# The real program under address-space limits (ulimit -v, in KiB) from
# FROM to TO in steps of STEP: at none may it abort or crash. It either plays
# (the window comes, the sound and the pads' services start or say once that
# they cannot, and SIGTERM closes it with 0) or fails its start with exit
# code 1 and a message that says memory ran short, what was being done and
# what to do.
# Below some 25,000 KiB the system's loader cannot map the shared libraries
# (exit code 127, before any of the game runs): that is let be.
#   bash memory_limits.sh PATH/TO/kelda WORK_DIR FROM TO STEP
source "$(dirname "$0")/../e2e/lib.bash"
FROM=$3 TO=$4 STEP=$5
start_xvfb 1024x768
export SDL_AUDIODRIVER=dummy
FAILED=""

for ((limit = FROM; limit <= TO; limit += STEP)); do
  out="$WORK/$limit"
  (ulimit -v "$limit" && exec "$KELDA") >"$out.stdout" 2>"$out.stderr" &
  pid=$!
  # Until it ends or its window (or its box) has been up for a moment: the
  # services start after the first frame.
  shown=0
  for _ in $(seq 200); do
    kill -0 $pid 2>/dev/null || break
    if [ -n "$(viewable_windows Kelda)" ]; then
      shown=$((shown + 1))
      [ $shown -ge 6 ] && break
    fi
    sleep 0.05
  done
  kill -TERM $pid 2>/dev/null || true
  wait_exit $pid
  echo "$limit $EXIT_CODE $(tr '\n' '|' <"$out.stderr")" >>"$WORK/summary"
  case $EXIT_CODE in
    0 | 1) ;;
    127) grep -q 'error while loading shared libraries' "$out.stderr" || FAILED="$FAILED $limit" ;;
    *) FAILED="$FAILED $limit" ;;
  esac
  grep -q 'terminate called\|std::bad_alloc' "$out.stderr" && FAILED="$FAILED $limit"
  if [ "$EXIT_CODE" = 1 ] && ! { grep -qi 'not enough memory' "$out.stderr" &&
    grep -q 'Close other programs, then start the game again' "$out.stderr"; }; then FAILED="$FAILED $limit"; fi
done
[ -z "$FAILED" ] || fail "at ulimit -v$FAILED (exit code and stderr in $WORK/summary): $(grep -E "^(${FAILED// /|}) " "$WORK/summary" | head -n 5)"
echo "PASS"
