# Every place that carries the version agrees with the build's, which is
# project() in CMakeLists.txt: NEWS.md's newest release; what the build
# writes from them (the manual page, the AppStream releases, the Debian
# changelog, the package's name); the web edition's build name and its
# service worker's cache; the Windows program's manifest and version
# resource and the zip's name. And no other file of the source writes a
# version by hand (a file name such as kelda-X.Y.Z-... included). Each fault
# names the file that disagrees, one a line, "FILE: what"; all are told
# before the test fails.
#
#   bash version_places.sh SOURCE_DIR BUILD_DIR [--web DIR] [--windows WINDOWS_BUILD]
#
# --web DIR: a site folder (kelda.js and service-worker.js built) or an
# Emscripten build folder (only configured: its build_info.js, and the
# rule that writes the service worker).
set -uo pipefail
SOURCE=$1
BUILD=$2
shift 2
WEB=""
WINDOWS=""
while [ $# -gt 0 ]; do
  case $1 in
    --web) WEB=$2; shift 2 ;;
    --windows) WINDOWS=$2; shift 2 ;;
    *) echo "version_places.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

faults=0
fault() { echo "$1: $2"; faults=$((faults + 1)); }
cache_version() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt" 2>/dev/null; }

VERSION=$(cache_version "$BUILD")
[ -n "$VERSION" ] || { echo "$BUILD/CMakeCache.txt: no CMAKE_PROJECT_VERSION (not a configured build)"; exit 1; }
quoted=${VERSION//./\\.}
echo "The build's version: $VERSION"

# NEWS.md: the newest release is this one, and every release is in the
# AppStream description and the Debian changelog, in NEWS.md's order.
news=$(sed -nE 's/^## ([0-9]+\.[0-9]+\.[0-9]+) \(([0-9-]+)\)$/\1 \2/p' "$SOURCE/NEWS.md")
newest=$(echo "$news" | head -n 1)
[ "${newest%% *}" = "$VERSION" ] ||
  fault NEWS.md "the newest release is '${newest%% *}', not $VERSION: write its news at the top"
date=${newest#* }

man="$BUILD/dist/kelda.6"
grep -qx ".TH KELDA 6 $date \"Kelda $VERSION\" \"Games\"" "$man" 2>/dev/null ||
  fault "$man" "the title line is not Kelda $VERSION of $date: $(grep '^\.TH' "$man" 2>/dev/null)"

metainfo="$BUILD/dist/kelda.metainfo.xml"
releases=$(sed -nE 's/^ *<release version="([^"]*)" date="([^"]*)".*/\1 \2/p' "$metainfo" 2>/dev/null)
[ "$releases" = "$news" ] || fault "$metainfo" "its releases ($(echo $releases)) are not NEWS.md's ($(echo $news))"

changelog="$BUILD/dist/changelog.Debian"
entries=$(sed -nE 's/^kelda \(([^)]*)-1\) .*/\1/p' "$changelog" 2>/dev/null)
[ "$entries" = "$(echo "$news" | cut -d' ' -f1)" ] ||
  fault "$changelog" "its entries ($(echo $entries)) are not NEWS.md's releases"

cpack="$BUILD/CPackConfig.cmake"
grep -qx "set(CPACK_PACKAGE_VERSION \"$quoted\")" "$cpack" 2>/dev/null ||
  fault "$cpack" "the package's version is not $VERSION: $(grep 'CPACK_PACKAGE_VERSION ' "$cpack" 2>/dev/null)"

if [ -n "$WEB" ]; then
  if [ -f "$WEB/kelda.js" ]; then
    grep -qE "version: ?\"$quoted\"" "$WEB/kelda.js" 2>/dev/null || fault "$WEB/kelda.js" "the page's build is not named $VERSION"
    grep -qE "KELDA_VERSION = '$quoted-[0-9a-f]{16}'" "$WEB/service-worker.js" 2>/dev/null ||
      fault "$WEB/service-worker.js" "the cache is not named after $VERSION: $(grep 'KELDA_VERSION =' "$WEB/service-worker.js" 2>/dev/null)"
  else
    info="$WEB/src/web/build_info.js"
    grep -qE "version: ?\"$quoted\"" "$info" 2>/dev/null || fault "$info" "the page's build is not named $VERSION"
    grep -rqF -- "--release $VERSION " "$WEB/src/web/CMakeFiles/kelda_packed.dir" 2>/dev/null ||
      fault "$WEB/src/web/CMakeFiles/kelda_packed.dir" "the service worker's cache is not to be named after $VERSION"
  fi
fi

if [ -n "$WINDOWS" ]; then
  [ "$(cache_version "$WINDOWS")" = "$VERSION" ] ||
    fault "$WINDOWS/CMakeCache.txt" "the Windows build is of version '$(cache_version "$WINDOWS")', not $VERSION"
  grep -q "name=\"Kelda\" version=\"$quoted\.0\"" "$WINDOWS/kelda.manifest" 2>/dev/null ||
    fault "$WINDOWS/kelda.manifest" "the manifest's version is not $VERSION.0"
  grep -q "VALUE \"ProductVersion\", \"$quoted\"" "$WINDOWS/kelda.rc" 2>/dev/null ||
    fault "$WINDOWS/kelda.rc" "the version resource is not $VERSION"
  grep -rqF "kelda-$VERSION-windows-x64.zip" "$WINDOWS/CMakeFiles/zip.dir" 2>/dev/null ||
    fault "$WINDOWS/CMakeFiles/zip.dir" "the zip is not kelda-$VERSION-windows-x64.zip"
fi

# No version written by hand anywhere else in the source: the version
# itself, or a release's file name with any version in it. The version is
# written in CMakeLists.txt, the releases' news in NEWS.md; lockfiles and
# the package list of the web tests carry their own modules' versions.
if git -C "$SOURCE" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(cd "$SOURCE" && git ls-files --cached --others --exclude-standard)
else
  files=$(cd "$SOURCE" && find . -type f -not -path './build*' -not -path './release/*' -not -path '*/node_modules/*' |
          sed 's|^\./||')
fi
while IFS= read -r file; do
  case $file in
    CMakeLists.txt | NEWS.md | */package.json | */package-lock.json | assets/* | fuzz/corpus/* | tests/replay/*) continue ;;
  esac
  [ -f "$SOURCE/$file" ] || continue
  found=$(grep -nIE "(^|[^0-9.])$quoted([^0-9]|$)|kelda[-_]v?[0-9]+\.[0-9]+\.[0-9]+" "$SOURCE/$file" | head -n 1)
  [ -z "$found" ] || fault "$file" "writes a version by hand (line ${found%%:*}: ${found#*:}); take it from the build or write <version>"
done <<<"$files"

if [ "$faults" -gt 0 ]; then
  echo "$faults place(s) disagree with version $VERSION"
  exit 1
fi
echo "PASS: every place carries version $VERSION"
