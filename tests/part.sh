#!/bin/sh
# Runs part K of N of a QtTest program: its test functions (as it lists them) number 1, 2, ...
# and part K runs those whose number leaves K when counted round N at a time, each with all its
# data rows, between the program's own initTestCase and cleanupTestCase. The parts of a
# program together run every one of its functions once, so that one that takes long can run
# beside itself as several CTest entries.
#   part.sh PROGRAM K N
set -eu
program=$1
k=$2
n=$3
functions=$("$program" -functions | sed -n 's/()$//p' | awk -v k="$k" -v n="$n" '(NR - 1) % n == k - 1')
if [ -z "$functions" ]; then
    echo "part.sh: $program has no test function for part $k of $n" >&2
    exit 1
fi
# shellcheck disable=SC2086 # one word a function
exec "$program" $functions
