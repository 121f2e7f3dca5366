# What is in kelda.exe and the zip, read without running it: the program
# imports Windows' own DLLs alone (no MinGW run-time, no SDL2.dll beside it),
# carries MAINICON (the game's icon, byte for byte), the version resource and
# the manifest, all of this build's version; the zip unpacks into one folder
# kelda-<version> with the six files, the text files with Windows line ends
# and the notices of the parts linked into the program; the README starts by
# saying to extract the whole zip.
source "$(dirname "$0")/lib.bash"
OBJDUMP=x86_64-w64-mingw32-objdump
command -v $OBJDUMP >/dev/null || fail "$OBJDUMP is missing (package binutils-mingw-w64-x86-64)"
command -v wrestool >/dev/null || fail "wrestool is missing (package icoutils)"
# The version the Windows build was configured with.
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$WINDOWS_BUILD/CMakeCache.txt")
[ -n "$VERSION" ] || fail "$WINDOWS_BUILD/CMakeCache.txt names no CMAKE_PROJECT_VERSION"

# Every DLL that ships with Windows 10 that a static SDL program may import.
SYSTEM_DLLS="advapi32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 setupapi shell32 user32 version winmm
             dinput8 dxguid comctl32 comdlg32 uuid shlwapi ws2_32 hid cfgmgr32 dwmapi uxtheme"
$OBJDUMP -p "$EXE" >"$WORK/headers.txt"
grep -q "DLL Name:" "$WORK/headers.txt" || fail "objdump found no imports in $EXE"
while read -r dll; do
  base=$(echo "${dll%.dll}" | tr 'A-Z' 'a-z')
  [[ " $(echo $SYSTEM_DLLS) " == *" $base "* ]] || fail "kelda.exe imports $dll, which is not a Windows system DLL"
done < <(awk '/DLL Name:/ {print $3}' "$WORK/headers.txt")
grep -q "Subsystem.*(Windows GUI)" "$WORK/headers.txt" || fail "kelda.exe is not a GUI program (it would open a console)"

wrestool -l "$EXE" >"$WORK/resources.txt"
grep -q -- "--type=14 --name='MAINICON'" "$WORK/resources.txt" || fail "no MAINICON icon group: $(cat "$WORK/resources.txt")"
grep -q -- "--type=16 " "$WORK/resources.txt" || fail "no version resource"
grep -q -- "--type=24 " "$WORK/resources.txt" || fail "no manifest"
# MAINICON: first the window's 32 x 32, 16-colour picture (assets/icon.ico:
# its 22-byte header, then the picture, the program's first icon resource),
# then the desktop icon in full colour at each size Windows shows, up to
# Explorer's 256 pixels, each picture the Linux edition's own.
head -c 22 "$ASSETS/icon.ico" | od -An -tu1 | tr -s ' ' | grep -q "^ 0 0 1 0 1 0 32 32 16 0 " ||
  fail "assets/icon.ico is not one 32 x 32 16-colour picture"
wrestool -x --raw --type=3 --name=1 "$EXE" >"$WORK/icon.bin"
cmp -s "$WORK/icon.bin" <(tail -c +23 "$ASSETS/icon.ico") || fail "the program's first icon is not assets/icon.ico"
wrestool -x --type=14 --name=MAINICON "$EXE" >"$WORK/mainicon.ico"
icotool -l "$WORK/mainicon.ico" | sed 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=\([0-9]*\).*/\1x\2x\3/' |
  tr '\n' ' ' >"$WORK/mainicon.txt"
[ "$(cat "$WORK/mainicon.txt")" = "32x32x4 16x16x32 24x24x32 32x32x32 48x48x32 64x64x32 256x256x32 " ] ||
  fail "MAINICON holds: $(cat "$WORK/mainicon.txt")"
mkdir -p "$WORK/icons"
icotool -x -o "$WORK/icons" "$WORK/mainicon.ico"
for size in 16 24 32 48 64 256; do
  picture=$(ls "$WORK"/icons/*_${size}x${size}x32.png)
  differ=$(compare -metric AE "$picture" "$ASSETS/hicolor/${size}x${size}.png" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "MAINICON's ${size}px picture differs from assets/hicolor/${size}x${size}.png in $differ pixels"
done
# The version's strings are UTF-16: read them with the zeros taken out.
wrestool -x --raw --type=16 "$EXE" | tr -d '\0' >"$WORK/version.txt"
for want in "CompanyNameKelda developers" "ProductNameKelda" "ProductVersion$VERSION" "FileVersion$VERSION" "Copyright (c) 2026 the Kelda authors (MIT License)"; do
  grep -qF "$want" "$WORK/version.txt" || fail "the version resource lacks '$want'"
done
wrestool -x --raw --type=24 "$EXE" >"$WORK/manifest.xml"
for want in ">PerMonitorV2<" ">UTF-8<" "Microsoft.Windows.Common-Controls" "longPathAware" "name=\"Kelda\" version=\"$VERSION.0\""; do
  grep -qF "$want" "$WORK/manifest.xml" || fail "the manifest lacks $want"
done

zip="$WINDOWS_BUILD/kelda-$VERSION-windows-x64.zip"
[ -f "$zip" ] || fail "no kelda-$VERSION-windows-x64.zip in $WINDOWS_BUILD"
rm -rf "$WORK/unzipped"
mkdir -p "$WORK/unzipped"
(cd "$WORK/unzipped" && cmake -E tar xf "$zip")
[ "$(ls "$WORK/unzipped")" = "kelda-$VERSION" ] || fail "the zip does not unpack into one folder kelda-$VERSION: $(ls "$WORK/unzipped")"
UNZIPPED="$WORK/unzipped/kelda-$VERSION"
[ "$(cd "$UNZIPPED" && ls | LC_ALL=C sort | tr '\n' ' ')" = "1.wav 2.wav LICENSE.txt NOTICES.txt README.txt kelda.exe " ] ||
  fail "the zip holds: $(cd "$UNZIPPED" && ls | tr '\n' ' ')"
cmp -s "$UNZIPPED/kelda.exe" "$EXE" || fail "the zip's kelda.exe is not the one built"
for cue in 1.wav 2.wav; do cmp -s "$UNZIPPED/$cue" "$ASSETS/$cue" || fail "the zip's $cue is not the game's"; done
for text in README.txt LICENSE.txt NOTICES.txt; do
  lines=$(wc -l <"$UNZIPPED/$text")
  crlf=$(grep -c $'\r$' "$UNZIPPED/$text" || true)
  [ "$lines" -gt 5 ] && [ "$crlf" = "$lines" ] || fail "$text: $crlf of $lines lines end in CR LF"
done
# The notices name every part linked into the program.
for part in "SDL 2" MinGW-w64 winpthreads libstdc++ stb_image; do
  grep -qF "$part" "$UNZIPPED/NOTICES.txt" || fail "NOTICES.txt does not name $part"
done
head -n 1 "$UNZIPPED/README.txt" | grep -q '^Extract the whole zip, then ' ||
  fail "README.txt does not start by saying to extract the whole zip: $(head -n 1 "$UNZIPPED/README.txt")"
echo "PASS"
