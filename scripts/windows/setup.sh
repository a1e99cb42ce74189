#!/usr/bin/env bash
# Installs what the Windows build and its tests need on Debian 12: MinGW-w64 (posix threads),
# Wine (64-bit), NSIS, python3 (the icon), Qt's own catalogues, osslsigncode and openssl (signing
# and its check), and a deb-src entry for Debian's mirror so that apt-get source can fetch
# qt6-base. Runs apt only when something is missing.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev mingw-w64-tools
    wine wine64 nsis
    cmake ninja-build dpkg-dev xz-utils qt6-base-dev qt6-base-dev-tools
    xvfb xauth imagemagick xdotool
    python3 qt6-translations-l10n osslsigncode openssl
)
src=/etc/apt/sources.list.d/qrdcontroller-debian-src.sources
updated=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src ' /etc/apt/sources.list; then
    $SUDO tee "$src" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    $SUDO apt-get update >&2
    updated=1
fi
missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    [ "$updated" = 1 ] || $SUDO apt-get update >&2
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi
