#!/usr/bin/env bash
# Installs the Debian packages this project needs. With --run only what building and running the
# program and the virtual controller needs (scripts/run.sh); with --format only clang-format for
# the format check (scripts/format-check.sh, CI's first stage); with --lint what building needs
# and clang-tidy and clazy (scripts/lint.sh); without any everything: also
# what the tests need (xvfb-run with xauth, screenshots, man to render the manual pages, pdftotext
# to read the printed sheet back, unzip to read the support bundle back, strace to kill a program at a chosen system call in the
# backups' crash tests), clang-format, lrelease (qt6-l10n-tools) for the Qt catalogues the
# program brings itself, clang with its sanitizer and libFuzzer runtimes for the fuzz targets
# (scripts/fuzz.sh), clang-tidy and clazy (scripts/lint.sh), and what packaging and its check
# need (scripts/package.sh, scripts/check-install.sh: debhelper and the package's build
# dependencies). Not MinGW-w64, Wine and NSIS, which no test of the suite uses: the Windows
# scripts install them themselves (scripts/windows/setup.sh).
# Only packages that dpkg-query does not report as installed are fetched; when none is
# missing, apt is not run at all.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
run_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6serialport6 qt6-translations-l10n qt6-l10n-tools
    libgl-dev libjpeg62-turbo
    fonts-liberation fonts-dejavu-core
    xvfb xdg-utils
)
other_packages=(
    xauth x11-apps x11-utils imagemagick
    clang-format clang-tidy clazy
    clang libclang-rt-14-dev llvm-14
    dpkg-dev debhelper file desktop-file-utils appstream xdotool lintian
    man-db groff-base poppler-utils strace unzip
)
packages=("${run_packages[@]}")
case "${1:-}" in
    --run) ;;
    --format) packages=(clang-format) ;;
    --lint) packages+=(clang-tidy clazy python3) ;;
    "") packages+=("${other_packages[@]}") ;;
    *) echo "usage: $0 [--run | --format | --lint]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
