#!/usr/bin/env bash
# Configures build/ and builds the given targets there, or everything (the program, qrdctl, the
# virtual controller, the tests and the benchmarks) when none is given.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
    cmake --build build --parallel 2 --target "$@"
else
    cmake --build build --parallel 2
fi
