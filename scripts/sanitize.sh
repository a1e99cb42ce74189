#!/usr/bin/env bash
# Builds the program and its tests (no benchmarks: they are not run here) with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer into build-asan/ and runs every test there. Any report ends the
# test that made it with an abort, so ctest counts it as failed.
# QRD_SKIP_SETUP=1 skips the package install (CI has just run it through scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
if [ "${QRD_SKIP_SETUP:-0}" != 1 ]; then bash scripts/setup.sh; fi

san="-fsanitize=address,undefined"
start=$SECONDS
# No hardening flags here: _FORTIFY_SOURCE gets in the way of AddressSanitizer. -O1 (the
# sanitizers' documentation asks for -O1 or higher): it compiles a fifth faster than -O2. -g1:
# the line tables that a report's stack needs (file, line, function), without the variables'
# descriptions, which nobody reads here; it compiles a quarter faster than -g.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DQRD_HARDENING=OFF -DQRD_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="$san -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null
cmake --build build-asan --parallel 2
built=$SECONDS

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
cd build-asan
ctest -j2 --output-on-failure --timeout 900
echo "sanitizer build: $((built - start)) s, sanitizer tests: $((SECONDS - built)) s"
