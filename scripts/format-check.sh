#!/usr/bin/env bash
# Checks that C++ files follow .clang-format, changing nothing: the files given (others than
# C++ sources and headers, and files that no longer exist, are passed over, so that
# `scripts/format-check.sh $(git diff --name-only main)` works), or every C++ file under src/,
# tests/, tools/, bench/ and fuzz/. Prints clang-format's view of each difference and a count;
# exits 1 when any file would change or includes a header twice, 2 when clang-format is missing (scripts/setup.sh
# installs it). To format a file: clang-format -i FILE.
# CLANG_FORMAT names another clang-format; the style is written for clang-format 14.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null 2>&1; then
    echo "format-check: $clang_format is not installed (bash scripts/setup.sh installs it)" >&2
    exit 2
fi
version=$("$clang_format" --version | grep -o 'version [0-9]*' | grep -o '[0-9]*' || true)
if [ "$version" != 14 ]; then
    echo "format-check: note: .clang-format is written for clang-format 14, this is ${version:-unknown}" >&2
fi

is_cpp() {
    case "$1" in
        *.cpp | *.h | *.hpp | *.cc | *.cxx) return 0 ;;
        *) return 1 ;;
    esac
}

files=()
if [ $# -gt 0 ]; then
    for f in "$@"; do
        if is_cpp "$f" && [ -f "$f" ]; then files+=("$f"); fi
    done
else
    cd "$root"
    while IFS= read -r f; do
        files+=("$f")
    done < <(find src tests tools bench fuzz -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.cxx' \) | LC_ALL=C sort)
fi

report=$(mktemp)
trap 'rm -f "$report"' EXIT
differ=0
for f in "${files[@]}"; do
    if ! "$clang_format" --style=file:"$root/.clang-format" --dry-run -Werror "$f" 2>"$report"; then
        differ=$((differ + 1))
        cat "$report" >&2
    fi
done
# A header included twice in one file is a slip that sorting would only hide.
doubled=0
for f in "${files[@]}"; do
    twice=$(grep -E '^#include' "$f" | sort | uniq -d || true)
    if [ -n "$twice" ]; then
        echo "format-check: $f includes twice: $twice" >&2
        doubled=$((doubled + 1))
    fi
done
[ "$doubled" -eq 0 ] || exit 1
if [ "$differ" -gt 0 ]; then
    echo "format-check: $differ of ${#files[@]} files differ from .clang-format (clang-format -i FILE formats one)" >&2
    exit 1
fi
echo "format-check: all ${#files[@]} C++ files checked follow .clang-format"
