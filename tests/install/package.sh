# The .deb: built by CPack, it depends on SDL2 and the C and C++ run-time
# alone and passes lintian (no error, no warning but those let stand with a
# reason in dist/debian/lintian-overrides); it unpacks into the game's folder
# with its wave files, the launcher in /usr/games as Debian has games, the
# manual page, the copyright file (machine-readable, the MIT licence) and the
# changelog, the desktop entry, the icon theme's sizes and the AppStream
# description, all of which pass their validators; the installed game,
# started through its launcher from the scratch root, opens its window under
# the desktop entry's window class, says nothing on stderr (no sound here)
# and ends with 0 on a close request from the system. A plain install into a
# prefix has the launcher in bin/ and none of the Debian files.
#
#   bash package.sh PATH/TO/kelda WORK_DIR BUILD_DIR ASSETS_DIR
source "$(dirname "$0")/../e2e/lib.bash"
BUILD=$3
ASSETS=$4
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$WORK/cpack.log")"
debs=("$WORK"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "the package has no dependencies: shlibdeps did not run"
sdl=no
for dep in $(echo "$depends" | tr ',' '\n' | awk '{print $1}'); do
  case $dep in
    libsdl2-2.0-0) sdl=yes ;;
    libc6 | libgcc-s1 | libstdc++6) ;;
    *) fail "the package depends on $dep: $depends" ;;
  esac
done
[ $sdl = yes ] || fail "the package does not depend on SDL2: $depends"

# Lintian, Debian's own checker: overridden tags are not counted.
lintian --fail-on error,warning --display-info "$deb" >"$WORK/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$WORK/lintian.log")"
grep -E '^[EW]: ' "$WORK/lintian.log" && fail "lintian reports the above"

# Nor any note of missing hardening (-I shows the notes for information).
grep -E '^[IWE]: .*hardening-' "$WORK/lintian.log" && fail "lintian notes missing hardening above"

ROOT="$WORK/root"
dpkg -x "$deb" "$ROOT"
# The AppStream description, in the file that its own <id> names.
appstream_id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$SOURCE/dist/kelda.metainfo.xml")
METAINFO="$ROOT/usr/share/metainfo/$appstream_id.metainfo.xml"
GAME="$ROOT/usr/lib/kelda"
DOC="$ROOT/usr/share/doc/kelda"
for f in "$GAME/kelda" "$GAME/1.wav" "$GAME/2.wav" "$ROOT/usr/share/applications/kelda.desktop" \
  "$METAINFO" "$ROOT/usr/share/man/man6/kelda.6.gz" \
  "$DOC/copyright" "$DOC/changelog.Debian.gz"; do
  [ -f "$f" ] || fail "${f#"$ROOT"} is not in the package"
done
[ -x "$GAME/kelda" ] || fail "the program is not executable"
[ -L "$ROOT/usr/games/kelda" ] && [ "$(readlink -f "$ROOT/usr/games/kelda")" = "$(readlink -f "$GAME/kelda")" ] ||
  fail "usr/games/kelda is not a link to the program: $(ls -l "$ROOT/usr/games/kelda" 2>&1)"
[ ! -e "$ROOT/usr/bin" ] || fail "the package has a usr/bin: $(ls "$ROOT/usr/bin")"

# The manual page renders without a warning and has the sections a player looks for.
man --warnings -l "$ROOT/usr/share/man/man6/kelda.6.gz" >"$WORK/man.txt" 2>"$WORK/man.log" ||
  fail "man: $(cat "$WORK/man.log")"
[ ! -s "$WORK/man.log" ] || fail "man warns: $(cat "$WORK/man.log")"
for section in NAME SYNOPSIS DESCRIPTION "HOW TO PLAY" KEYS GAMEPAD FILES "EXIT STATUS"; do
  grep -q "^$section" "$WORK/man.txt" || fail "the manual page has no $section section"
done
# The copyright file is Debian's machine-readable kind, under the licence of
# the project's LICENSE, whose text it holds word for word.
head -n 1 "$DOC/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -q "^Copyright: .*the Kelda authors" "$DOC/copyright" || fail "the copyright file names no holder"
[ "$(sed -n 's/^Upstream-Contact: //p' "$DOC/copyright")" = "$(dpkg-deb -f "$deb" Maintainer)" ] ||
  fail "the package's maintainer is not the copyright file's upstream contact"
awk '/^License: Expat$/ {on = 1; next} on && /^ / {print substr($0, 2)}' "$DOC/copyright" | sed 's/^\.$//' \
  >"$WORK/copyright-licence.txt"
tail -n +5 "$SOURCE/LICENSE" | diff - "$WORK/copyright-licence.txt" >"$WORK/licence.diff" ||
  fail "the copyright file's licence is not LICENSE's: $(cat "$WORK/licence.diff")"
grep -q '<project_license>MIT</project_license>' "$METAINFO" ||
  fail "the AppStream description names no licence"
zcat "$DOC/changelog.Debian.gz" | head -n 1 | grep -q "^kelda ($(dpkg-deb -f "$deb" Version))" ||
  fail "the changelog's first entry is not this version: $(zcat "$DOC/changelog.Debian.gz" | head -n 1)"

# The desktop icon: the committed rendering at each size of the icon theme,
# and its drawing as the scalable size.
for size in 16 24 32 48 64 128 256; do
  png="$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/kelda.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "the ${size}px icon is $(identify -format '%wx%h' "$png")"
  cmp -s "$png" "$ASSETS/hicolor/${size}x${size}.png" || fail "the ${size}px icon is not assets/hicolor/${size}x${size}.png"
done
cmp -s "$ROOT/usr/share/icons/hicolor/scalable/apps/kelda.svg" "$ASSETS/art/desktop_icon.svg" ||
  fail "the scalable icon is not assets/art/desktop_icon.svg"

desktop="$ROOT/usr/share/applications/kelda.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$METAINFO" >"$WORK/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$WORK/appstream.log")"
entry() { awk -F= -v key="$1" '$1 == key {print substr($0, length(key) + 2)}' "$desktop"; }
[ "$(entry Exec)" = kelda ] || fail "the desktop entry runs '$(entry Exec)', not the launcher"
[ "$(entry Icon)" = kelda ] || fail "the desktop entry's icon is '$(entry Icon)'"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "the desktop entry's categories: $(entry Categories)"
wm_class=$(entry StartupWMClass)

# A plain install into a prefix: the launcher in bin/, the manual page, and
# nothing that only the .deb has.
PREFIX_DIR="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX_DIR" >"$WORK/install.log" 2>&1 || fail "cmake --install: $(cat "$WORK/install.log")"
[ -L "$PREFIX_DIR/bin/kelda" ] && [ "$(readlink -f "$PREFIX_DIR/bin/kelda")" = "$(readlink -f "$PREFIX_DIR/lib/kelda/kelda")" ] ||
  fail "bin/kelda of a plain install is not a link to the program: $(ls -l "$PREFIX_DIR/bin/kelda" 2>&1)"
[ -f "$PREFIX_DIR/share/man/man6/kelda.6.gz" ] || fail "a plain install has no manual page"
for f in games share/doc/kelda/copyright share/lintian; do
  [ ! -e "$PREFIX_DIR/$f" ] || fail "a plain install has the .deb's $f"
done

unset SDL_AUDIODRIVER SDL_VIDEODRIVER GDK_SCALE QT_SCALE_FACTOR
start_xvfb 1024x768
"$ROOT/usr/games/kelda" >"$WORK/stdout" 2>"$WORK/stderr" &
pid=$!
win=$(wait_window Kelda)
read -r _ _ w h < <(geometry "$win")
[ "$w $h" = "373 229" ] || fail "the installed game's window is $w x $h"
class=$(xprop -id "$win" WM_CLASS)
[ "$class" = "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" ] ||
  fail "the window's class is not the desktop entry's $wm_class: $class"
kill -TERM $pid
wait_exit $pid
rc=$EXIT_CODE
[ "$rc" = 0 ] || fail "the installed game ended with $rc after a close request"
[ ! -s "$WORK/stderr" ] || fail "unexpected output on stderr: $(cat "$WORK/stderr")"
echo "PASS"
