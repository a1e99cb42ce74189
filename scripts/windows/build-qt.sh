#!/usr/bin/env bash
# Builds qtbase (Core, Gui, Widgets, PrintSupport, Test) for x86_64-w64-mingw32 from Debian's
# qt6-base source, with the host's Qt tools, into a cache folder outside the checkout, and
# prints that folder. A folder whose stamp matches this recipe is reused as it is.
#   QRD_WINQT_CACHE  where the builds are kept (default /var/cache/qrdcontroller-winqt)
#   QRD_JOBS         parallel compile jobs (default: all cores)
# What the recipe does and why:
#  - Debian's repacked source lacks the wintab headers: the tablet feature is off.
#  - Direct2D stays on: PrintSupport in 6.4 does not link without it. OpenGL stays on too: the
#    Windows platform plugin of 6.4.2 does not compile without it.
#  - Only the security patches of Debian's series are applied (the others are for Debian's
#    own layout and architectures).
#  - The host has no windeployqt; package.sh lays out DLLs and plugins itself.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
recipe=1 # raise when this script's output changes
cache=${QRD_WINQT_CACHE:-/var/cache/qrdcontroller-winqt}
jobs=${QRD_JOBS:-$(nproc)}
mkdir -p "$cache/src"
# The version Debian serves decides the folder; apt-get source fetches it once.
version=$(apt-cache showsrc qt6-base 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1)
[ -n "$version" ] || { echo "apt-cache knows no source of qt6-base (is the deb-src entry there?)" >&2; exit 1; }
prefix="$cache/$version-r$recipe"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
upstream=${version%-*}
upstream=${upstream#*:}
( cd "$cache/src"
  [ -f "qt6-base_${upstream}.orig.tar.xz" ] && ls qt6-base_"${version#*:}".debian.tar.* >/dev/null 2>&1 ||
      apt-get source --download-only qt6-base >&2 )
work=$(mktemp -d "${TMPDIR:-/tmp}/qrd-winqt.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
echo "Unpacking qt6-base $version" >&2
tar xf "$cache/src/qt6-base_${upstream}.orig.tar.xz"
tar xf "$cache/src"/qt6-base_"${version#*:}".debian.tar.*
srcdir=$(ls -d qtbase-everywhere-src-*)
grep -E '^(cve|CVE)-' debian/patches/series | while read -r p; do
    echo "Applying $p" >&2
    patch -d "$srcdir" -p1 --batch --quiet <"debian/patches/$p" >&2
done
rm -rf "$prefix.tmp"
mkdir -p "$prefix.tmp"
echo "Configuring Qt for x86_64-w64-mingw32" >&2
cmake -S "$srcdir" -B qtbuild -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix.tmp" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=ON \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DINPUT_openssl=no -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_zstd=OFF >&2
echo "Building Qt with $jobs jobs" >&2
nice cmake --build qtbuild --parallel "$jobs" >&2
cmake --install qtbuild >&2
# Qt's CMake packages are relocatable: the folder moves into place in one step, stamped last.
rm -rf "$prefix"
mv "$prefix.tmp" "$prefix"
echo "$version recipe $recipe" >"$prefix/.complete"
echo "$prefix"
