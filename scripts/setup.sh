#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the program needs, and
# clang with its sanitizer and libFuzzer runtimes for the fuzz targets (scripts/fuzz.sh), and
# what packaging and its check need (scripts/package.sh, scripts/check-install.sh), man to
# render the manual pages in their test, pdftotext to read the printed sheet back in its test,
# lrelease (qt6-l10n-tools) for the Qt catalogues the program brings itself, and MinGW-w64, Wine
# and NSIS for the Windows build and its tests (scripts/windows/setup.sh adds the deb-src entry
# that the Qt source for Windows comes from).
# strace kills a program at a chosen system call (the backups' crash tests).
# Only packages that dpkg-query does not report as installed are fetched; when none is
# missing, apt is not run at all.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6serialport6 qt6-translations-l10n qt6-l10n-tools
    libgl-dev libjpeg62-turbo
    fonts-liberation fonts-dejavu-core
    xvfb xauth x11-apps imagemagick xdg-utils
    clang libclang-rt-14-dev llvm-14
    dpkg-dev file desktop-file-utils appstream xdotool lintian
    man-db groff-base poppler-utils strace
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    mingw-w64-tools wine wine64 nsis
)
missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
