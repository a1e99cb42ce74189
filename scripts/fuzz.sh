#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each of them for
# the given number of seconds (default 60). Each starts from its seed inputs in
# fuzz/corpus/<target>/, all of which run first, so a committed crash input fails at once,
# and uses fuzz/<target>.dict when there is one.
# Inputs that reach new code are kept in build-fuzz/corpus/<target>/ for the next run; an input
# that makes a target fail is written to build-fuzz/crashes/ (copy it into fuzz/corpus/<target>/
# as a regression input once the fault is fixed).
# QRD_SKIP_SETUP=1 skips the package install (CI has just run it through scripts/test.sh).
# QRD_JOBS (default 1): compile jobs of the build, and targets that run at the same time (each
# runs for its full time on one core of its own).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${QRD_JOBS:-1}
if [ "${QRD_SKIP_SETUP:-0}" != 1 ]; then bash scripts/setup.sh; fi

start=$SECONDS
cmake -S . -B build-fuzz -G Ninja -DQRD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --parallel "$jobs"
echo "fuzz build: $((SECONDS - start)) s"

symbolizer=$(command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] || symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

mkdir -p build-fuzz/crashes
# Runs one target; its log says how it went.
run() {
  local name=$1
  mkdir -p "build-fuzz/corpus/$name"
  local dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  if "build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=8192 \
       "${dict[@]}" -artifact_prefix="build-fuzz/crashes/$name-" -print_final_stats=1 \
       "build-fuzz/corpus/$name" "fuzz/corpus/$name" >"build-fuzz/fuzz_$name.log" 2>&1; then
    echo ok > "build-fuzz/fuzz_$name.status"
  else
    echo failed > "build-fuzz/fuzz_$name.status"
  fi
}
names=()
for source in fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  names+=("${name#fuzz_}")
done
running=0
for name in "${names[@]}"; do
  rm -f "build-fuzz/fuzz_$name.status"
  run "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
failed=""
for name in "${names[@]}"; do
  log="build-fuzz/fuzz_$name.log"
  if [ "$(cat "build-fuzz/fuzz_$name.status" 2>/dev/null)" = ok ]; then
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
