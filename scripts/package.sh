#!/usr/bin/env bash
# Builds the Debian package from debian/ with dpkg-buildpackage -us -uc -b, as a distribution
# would: debhelper's CMake build with CMake's default generator (Unix Makefiles), Debian's
# hardening flags, the whole test suite in dh_auto_test, the install into debian/tmp. It builds
# in a copy of the source tree, build-package/src/ (the build folder is
# build-package/src/obj-<triplet>/), so that the checkout stays clean and dpkg-buildpackage's
# results land in build-package/. Prints the path of the .deb.
# QRD_JOBS (default 1): parallel jobs of the build and of the tests. DEB_BUILD_OPTIONS is passed
# on (nocheck: no tests). QRD_SKIP_SETUP=1 skips scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${QRD_SKIP_SETUP:-0}" = 1 ] || bash scripts/setup.sh >&2
out=$PWD/build-package
rm -rf "$out"
mkdir -p "$out/src"
# The sources as they are in the working tree, without the build folders and git's own.
tar -c --exclude=./.git --exclude=./build --exclude='./build-*' --exclude='./obj-*' . | tar -x -C "$out/src"
cd "$out/src"
DEB_BUILD_OPTIONS="parallel=${QRD_JOBS:-1} terse ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc -b >&2
ls "$out"/qrdcontroller_*.deb
