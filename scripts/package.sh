#!/usr/bin/env bash
# Builds the Debian package: a release build of the two programs only (no tests, no
# benchmarks), hardened as Debian builds its packages, in build-package/ with prefix /usr, then
# cpack. Prints the path of the .deb.
# Reuses build-package/ when it is there. QRD_SKIP_SETUP=1 skips scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${QRD_SKIP_SETUP:-0}" = 1 ] || bash scripts/setup.sh >&2
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX=/usr -DQRD_BUILD_TESTS=OFF -DQRD_HARDENING=ON >&2
nice cmake --build build-package --parallel "${QRD_JOBS:-1}" >&2
cd build-package
rm -f qrdcontroller_*.deb
cpack -G DEB >&2
deb=$(ls "$PWD"/qrdcontroller_*.deb)
echo "$deb"
