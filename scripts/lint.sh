#!/usr/bin/env bash
# Static checks of src/ and tools/: clang-tidy with the checks of .clang-tidy and clazy (Qt's own
# checks) with those of .clazy-checks, on the compile database of a build folder (default build/,
# configured as scripts/build.sh does when it is not there). Only Qt's generated sources (moc,
# uic) are made first, nothing is compiled. The unity build's files are checked, each a batch of
# eight sources, so that Qt's headers are parsed once a batch, and a diagnostic is reported for a
# file under src/ or tools/ only. Prints every finding and how many; exits 1 when there is one.
# QRD_JOBS (default 2): checks that run at the same time. QRD_SKIP_SETUP=1 skips the packages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
jobs=${QRD_JOBS:-2}
if [ "${QRD_SKIP_SETUP:-0}" != 1 ]; then bash scripts/setup.sh --lint; fi

if [ ! -f "$build/compile_commands.json" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# The generated sources the checked ones include: every target's moc and uic step.
autogen=$(cmake --build "$build" --target help | grep -oE '[A-Za-z0-9_]+_autogen' | sort -u || true)
# shellcheck disable=SC2086 # one word a target
[ -z "$autogen" ] || cmake --build "$build" --parallel "$jobs" --target $autogen >/dev/null

# The sources to check: the unity files of the targets built from src/ and tools/, and the
# sources of those that are compiled alone. Not the tests, the benchmarks nor generated code.
mapfile -t files < <(python3 - "$root" "$build/compile_commands.json" <<'PY'
import json, os, re, sys
root, db = sys.argv[1], sys.argv[2]
mine = re.compile(re.escape(root) + r'/(src|tools)/')
for entry in json.load(open(db)):
    f = os.path.normpath(os.path.join(entry['directory'], entry['file']))
    if '/Unity/unity_' in f:
        text = open(f).read()
        if mine.search(text) and not re.search(r'/(tests|bench|fuzz)/', text):
            print(f)
    elif mine.match(f):
        print(f)
PY
)
[ ${#files[@]} -gt 0 ] || { echo "lint: no source of src/ or tools/ in $build/compile_commands.json" >&2; exit 2; }
build_abs=$(cd "$build" && pwd)
sources=$( { cat "${files[@]}" | grep -oE "$root/(src|tools)/[^\"]*\.cpp"; printf '%s\n' "${files[@]}" | grep -v '/Unity/' || true; } | sort -u | wc -l)
echo "lint: ${#files[@]} translation units holding $sources sources of src/ and tools/"

filter="^$root/(src|tools)/"
checks=$(grep -vE '^\s*(#|$)' .clazy-checks | paste -sd, -)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# One job a tool and translation unit, two tools over one pool of jobs.
{
    for f in "${files[@]}"; do printf 'tidy\0%s\0' "$f"; done
    for f in "${files[@]}"; do printf 'clazy\0%s\0' "$f"; done
} | xargs -0 -n2 -P "$jobs" bash -c '
    tmp=$1 build=$2 filter=$3 checks=$4 ignore=$5 tool=$6 file=$7
    out=$tmp/$(echo "$tool $file" | md5sum | cut -c1-16)
    if [ "$tool" = tidy ]; then
        clang-tidy --quiet -p "$build" --header-filter="$filter" "$file" >"$out" 2>&1 || true
    else
        clazy-standalone -p "$build" --checks="$checks" --header-filter="$filter" --ignore-dirs="$ignore" \
            "$file" >"$out" 2>&1 || true
    fi' _ "$tmp" "$build" "$filter" "$checks" "^(/usr/|$build_abs/)"

# A finding is reported once, however many translation units include its header.
findings=$(cat "$tmp"/* | grep -E '^/[^ ]+:[0-9]+:[0-9]+: (warning|error): ' | grep -E "^$root/(src|tools)/" \
    | sed "s|^$root/||" | sort -u || true)
# What the unity files keep clang-tidy from seeing (bugprone-suspicious-include is off).
included=$(grep -rnE '^\s*#\s*include\s*[<"][^>"]*\.(cpp|cc|cxx)[>"]' src tools || true)
[ -z "$included" ] || findings+=$'\n'"$(sed 's/$/: warning: a source includes a .cpp file/' <<<"$included")"
findings=$(sed '/^$/d' <<<"$findings")
# Errors of the tools themselves (a header not found) would hide findings: they count too.
broken=$(cat "$tmp"/* | grep -E '^(error|fatal error):|: fatal error: ' | sort -u || true)
if [ -n "$broken" ]; then
    echo "$broken" >&2
    echo "lint: clang-tidy or clazy could not check every file (above)" >&2
    exit 2
fi
if [ -n "$findings" ]; then
    echo "$findings"
    echo "lint: $(wc -l <<<"$findings") finding(s) of clang-tidy (.clang-tidy) and clazy (.clazy-checks)" >&2
    exit 1
fi
echo "lint: no finding of clang-tidy (.clang-tidy) nor clazy ($checks)"
