#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each of them for
# the given number of seconds (default 60). Each starts from its seed inputs in
# fuzz/corpus/<target>/, all of which run first, so a committed crash input fails at once,
# and uses fuzz/<target>.dict when there is one.
# Inputs that reach new code are kept in build-fuzz/corpus/<target>/ for the next run; an input
# that makes a target fail is written to build-fuzz/crashes/ (copy it into fuzz/corpus/<target>/
# as a regression input once the fault is fixed).
# QRD_SKIP_SETUP=1 skips the package install (CI has just run it through scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if [ "${QRD_SKIP_SETUP:-0}" != 1 ]; then bash scripts/setup.sh; fi

start=$SECONDS
cmake -S . -B build-fuzz -G Ninja -DQRD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --parallel 1
echo "fuzz build: $((SECONDS - start)) s"

symbolizer=$(command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] || symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

mkdir -p build-fuzz/crashes
failed=""
for source in fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  name=${name#fuzz_}
  mkdir -p "build-fuzz/corpus/$name"
  log="build-fuzz/fuzz_$name.log"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  if "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=8192 \
       "${dict[@]}" -artifact_prefix="build-fuzz/crashes/$name-" -print_final_stats=1 \
       "build-fuzz/corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$name: ${seconds} s, ${runs:-?} inputs, nothing found"
  else
    tail -n 60 "$log"
    echo "fuzz_$name FAILED: the input is in build-fuzz/crashes/, the whole log in $log"
    failed="$failed fuzz_$name"
  fi
done
if [ -n "$failed" ]; then
  echo "Fuzz targets that found a fault:$failed"
  exit 1
fi
