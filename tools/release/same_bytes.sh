#!/usr/bin/env bash
# Two builds' files are the same bytes: the same names in both folders, and
# each file identical. Where one differs, Debian's diffoscope says how (its
# text report, cut short), so that the cause can be found without the two
# builds at hand.
#
#   bash tools/release/same_bytes.sh FIRST_DIR SECOND_DIR
set -uo pipefail
A=$1
B=$2
names_a=$(cd "$A" && ls | LC_ALL=C sort)
names_b=$(cd "$B" && ls | LC_ALL=C sort)
if [ "$names_a" != "$names_b" ]; then
  echo "The two builds made different files: $(echo $names_a) / $(echo $names_b)"
  exit 1
fi
differ=0
for name in $names_a; do
  if cmp -s "$A/$name" "$B/$name"; then
    echo "same bytes: $name ($(sha256sum <"$A/$name" | cut -c1-16)...)"
    continue
  fi
  differ=$((differ + 1))
  echo "DIFFERENT: $name"
  if command -v diffoscope >/dev/null; then
    timeout 600 diffoscope --no-progress --text - "$A/$name" "$B/$name" 2>&1 | head -n 120
  else
    echo "(diffoscope is not installed: package diffoscope-minimal)"
    cmp "$A/$name" "$B/$name" | head -n 5
  fi
done
[ $differ = 0 ]
