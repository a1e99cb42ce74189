#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the program needs.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
    build-essential cmake ninja-build pkg-config \
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6serialport6 \
    libgl-dev libjpeg62-turbo \
    fonts-liberation fonts-dejavu-core \
    xvfb xauth x11-apps imagemagick xdg-utils
