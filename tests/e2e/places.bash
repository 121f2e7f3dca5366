# Shared by the end-to-end tests that watch play at 1:1, sourced after
# lib.bash: the parts of the figures that nothing else ever covers
# (W x H + X + Y on the case), whether a shot shows the bare case there, and
# the wait for a round's toss-in to end. Judged against the bare case
# picture, they hold whatever the figures look like.
CASE="$ASSETS/pictures/case.bmp"
POV1_HEAD=24x17+116+93
POV2_HEAD=25x17+165+93
POV3_HEAD=20x17+214+93
MOUSE1=31x21+89+150
MOUSE3=24x21+176+150

# Whether the shot $1 shows the bare case at the place $2.
bare() { [ "$(differing_pixels "$1" "$CASE" "$2")" = 0 ]; }

# Shoots window $1 into $2 until the toss-in has shown all three cooks and
# then the cook alone (not the three for ever), up to 60 shots; $2 then
# holds the last. Fails naming $3.
wait_toss_in() {
  local win=$1 shot=$2 what=$3 seen=none
  for _ in $(seq 60); do
    shoot "$win" "$shot"
    if [ $seen = none ]; then
      bare "$shot" "$POV2_HEAD" || bare "$shot" "$POV3_HEAD" || seen=three
    elif bare "$shot" "$POV2_HEAD" && bare "$shot" "$POV3_HEAD"; then
      return 0
    fi
    sleep 0.05
  done
  fail "$what: the toss-in did not end with the cook alone (seen: $seen)"
}
