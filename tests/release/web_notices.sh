# The web edition carries the notices of what its module holds, and Kelda's
# own licence, since neither the web folder nor the single file has a
# LICENSE.txt beside it: the folder's NOTICES.txt names Emscripten's run-time
# and the system libraries it builds in (musl, libc++, libc++abi) and
# stb_image, with each one's copyright text, and holds LICENSE word for word;
# the single file ends with the same notices as a comment.
#
#   bash web_notices.sh SOURCE_DIR SITE_DIR
set -uo pipefail
SOURCE=$1
SITE=$2
faults=0
fault() { echo "$1"; faults=$((faults + 1)); }
notices="$SITE/NOTICES.txt"
[ -f "$notices" ] || { echo "FAIL: no $notices"; exit 1; }
for part in Emscripten musl "libc++" "libc++abi" stb_image; do
  grep -E '^- ' "$notices" | grep -qF -- "$part" ||
    fault "NOTICES.txt's list does not name $part"
done
for text in /usr/share/doc/emscripten/copyright /usr/share/doc/libstb-dev/copyright "$SOURCE/LICENSE"; do
  python3 -c 'import sys; sys.exit(open(sys.argv[1], encoding="utf-8").read() not in open(sys.argv[2], encoding="utf-8").read())' \
    "$text" "$notices" || fault "NOTICES.txt does not hold $text word for word"
done
sed '/^====/,$d' "$notices" | grep -q "LICENSE.txt" &&
  fault "NOTICES.txt points to a LICENSE.txt that the web edition does not have"
# The single file's last comment is NOTICES.txt (a "-->" inside it is
# written "-- >").
python3 - "$notices" "$SITE/kelda.html" <<'PY' || fault "kelda.html does not end with NOTICES.txt as a comment"
import sys
notices = open(sys.argv[1], encoding='utf-8').read().replace('-->', '-- >')
page = open(sys.argv[2], encoding='utf-8').read()
sys.exit(not page.endswith(f'<!--\n{notices}\n-->\n'))
PY
if [ "$faults" -gt 0 ]; then echo "FAIL: $faults fault(s)"; exit 1; fi
echo "PASS"
