#!/usr/bin/env bash
# Builds SDL 2 for 64-bit Windows as a static library from Debian's own source
# package, with MinGW-w64: the subsystems the game uses (video, events,
# timers, threads, audio, joystick and game controller) and no renderer,
# OpenGL or Vulkan. Installs into OUT/sdl and leaves it there: a second run
# with the same version finds it and does nothing.
#
#   bash tools/windows/sdl.sh OUT [JOBS]
#
# apt-get source needs a deb-src entry. The machine's apt configuration is
# left alone: a private source list under OUT/apt names the same Debian
# archive and suite as the machine's own first Debian entry, read from its apt
# sources now (one-line or deb822 form), with lists and downloads of its own.
set -euo pipefail

OUT=$(mkdir -p "$1" && cd "$1" && pwd)
JOBS=${2:-2}
VERSION=2.26.5
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
PREFIX="$OUT/sdl"
STAMP="$PREFIX/.built-$VERSION"

if [ -f "$STAMP" ]; then
  echo "SDL $VERSION for Windows: already built in $PREFIX"
  exit 0
fi

# The machine's Debian archive and suite: the first entry whose address
# serves the main archive (not the security one), as "URI SUITE".
debian_source() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" || $1 == "deb-src" {
           i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
           if ($i ~ /debian\/?$/ && $(i + 1) !~ /security/) { print $i, $(i + 1); exit }
         }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822: paragraphs of "Key: value" lines, the first suite of each.
    awk 'BEGIN { RS = ""; FS = "\n" }
         { uri = ""; suite = ""
           for (n = 1; n <= NF; n++) {
             if ($n ~ /^URIs:/) { split($n, w, /[ \t]+/); uri = w[2] }
             if ($n ~ /^Suites:/) { split($n, w, /[ \t]+/); suite = w[2] }
           }
           if (uri ~ /debian\/?$/ && suite !~ /security/) { print uri, suite; exit } }' "$f"
  done
}

read -r uri suite < <(debian_source | head -n 1) || true
[ -n "${uri:-}" ] && [ -n "${suite:-}" ] || {
  echo "No Debian archive found in this machine's apt sources (/etc/apt/sources.list*)" >&2
  exit 1
}

APT="$OUT/apt"
mkdir -p "$APT/lists/partial" "$APT/archives/partial" "$APT/src"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
echo "deb-src [signed-by=$keyring] $uri $suite main" >"$APT/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$APT/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
          -o "Dir::State::Lists=$APT/lists" -o "Dir::Cache::Archives=$APT/archives"
          -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root")
echo "SDL $VERSION for Windows: the source package from $suite"
apt-get "${apt_opts[@]}" -qq update
rm -rf "$APT/src"
mkdir -p "$APT/src"
(cd "$APT/src" && apt-get "${apt_opts[@]}" -qq source libsdl2 >"$APT/source.log" 2>&1) || {
  cat "$APT/source.log" >&2
  echo "apt-get source libsdl2 failed" >&2
  exit 1
}
src=$(find "$APT/src" -maxdepth 1 -mindepth 1 -type d -name "libsdl2-$VERSION*" | head -n 1)
[ -n "$src" ] || { echo "no libsdl2-$VERSION folder after apt-get source" >&2; exit 1; }

rm -rf "$OUT/sdl-build" "$PREFIX"
cmake -S "$src" -B "$OUT/sdl-build" -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_INSTALL_DOCS=ON \
  -DSDL_VIDEO=ON -DSDL_EVENTS=ON -DSDL_TIMERS=ON -DSDL_THREADS=ON -DSDL_AUDIO=ON \
  -DSDL_JOYSTICK=ON -DSDL_HAPTIC=ON -DSDL_HIDAPI=ON -DSDL_POWER=OFF -DSDL_SENSOR=OFF \
  -DSDL_LOCALE=OFF -DSDL_FILE=ON -DSDL_FILESYSTEM=ON -DSDL_LOADSO=ON -DSDL_CPUINFO=ON \
  -DSDL_MISC=OFF -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF \
  -DSDL_DIRECTX=ON -DSDL_WASAPI=ON -DSDL_XINPUT=ON -DSDL_RENDER_D3D=OFF \
  -DSDL_DISKAUDIO=ON -DSDL_DUMMYAUDIO=ON -DSDL_DUMMYVIDEO=ON >"$OUT/sdl-configure.log" 2>&1 || {
  tail -n 40 "$OUT/sdl-configure.log" >&2
  exit 1
}
cmake --build "$OUT/sdl-build" -j "$JOBS" >"$OUT/sdl-build.log" 2>&1 || { tail -n 40 "$OUT/sdl-build.log" >&2; exit 1; }
cmake --install "$OUT/sdl-build" >/dev/null
touch "$STAMP"
echo "SDL $VERSION for Windows: built into $PREFIX"
