#!/usr/bin/env bash
# Configures build-win/ for x86_64-w64-mingw32 with the Qt of build-qt.sh (its folder is the
# argument). QRD_WIN_TESTS=1 builds the Windows tests as well.
set -euo pipefail
cd "$(dirname "$0")/../.."
qt=$1
cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/scripts/windows/mingw-toolchain.cmake" \
    -DQRD_WINQT="$qt" -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQRD_BUILD_TESTS="$([ "${QRD_WIN_TESTS:-1}" = 1 ] && echo ON || echo OFF)"
