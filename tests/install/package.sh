# The .deb: built by CPack, it depends on SDL2 and the C and C++ run-time
# alone, unpacks into the game's folder with its wave files, the launcher,
# the desktop entry, the icon theme's sizes and the AppStream description, all
# of which pass their validators; the installed game, started through its
# launcher from the scratch root, opens its window under the desktop entry's
# window class, says nothing on stderr (no sound here) and ends with 0 on a
# close request from the system.
#
#   bash package.sh PATH/TO/kelda WORK_DIR BUILD_DIR ASSETS_DIR
source "$(dirname "$0")/../e2e/lib.bash"
BUILD=$3
ASSETS=$4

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

ROOT="$WORK/root"
dpkg -x "$deb" "$ROOT"
GAME="$ROOT/usr/lib/kelda"
for f in "$GAME/kelda" "$GAME/1.wav" "$GAME/2.wav" "$ROOT/usr/share/applications/kelda.desktop" \
  "$ROOT/usr/share/metainfo/org.example.kelda.metainfo.xml"; do
  [ -f "$f" ] || fail "${f#"$ROOT"} is not in the package"
done
[ -x "$GAME/kelda" ] || fail "the program is not executable"
[ -L "$ROOT/usr/bin/kelda" ] && [ "$(readlink -f "$ROOT/usr/bin/kelda")" = "$(readlink -f "$GAME/kelda")" ] ||
  fail "usr/bin/kelda is not a link to the program: $(ls -l "$ROOT/usr/bin/kelda" 2>&1)"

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
appstreamcli validate --no-net "$ROOT/usr/share/metainfo/org.example.kelda.metainfo.xml" >"$WORK/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$WORK/appstream.log")"
entry() { awk -F= -v key="$1" '$1 == key {print substr($0, length(key) + 2)}' "$desktop"; }
[ "$(entry Exec)" = kelda ] || fail "the desktop entry runs '$(entry Exec)', not the launcher"
[ "$(entry Icon)" = kelda ] || fail "the desktop entry's icon is '$(entry Icon)'"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "the desktop entry's categories: $(entry Categories)"
wm_class=$(entry StartupWMClass)

unset SDL_AUDIODRIVER SDL_VIDEODRIVER GDK_SCALE QT_SCALE_FACTOR
start_xvfb 1024x768
"$ROOT/usr/bin/kelda" >"$WORK/stdout" 2>"$WORK/stderr" &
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
