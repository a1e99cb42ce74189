#!/usr/bin/env bash
# The serial line on Windows under Wine against Linux, against the same virtual controller (its
# defaults: 1200 baud, paced, its usual framing): qrdctl read and write --all (median of N runs,
# and Wine's own start, qrdctl.exe --version, for comparison), and StopComm with a write the
# driver holds (bench_stopcomm against a controller that never reads). Prints figures, asserts
# nothing. Needs build/ (qrdctl, virtualcontroller, bench/bench_stopcomm) and build-win/
# (qrdctl.exe, bench/bench_stopcomm.exe: scripts/windows/configure.sh, then a build).
#   N           runs of each (default 5)
#   QRDCTL_EXE  the Windows qrdctl to time (default build-win/qrdctl.exe), e.g. an earlier build
set -euo pipefail
cd "$(dirname "$0")/.."
n=${N:-5}
qt=$(bash scripts/windows/build-qt.sh)
work=$(mktemp -d "${TMPDIR:-/tmp}/qrd-linebench.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
gccdir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
winpath() { echo "Z:${1//\//\\}"; }
WINEPATH="$(winpath "$qt/bin");$(winpath "$gccdir");Z:\\usr\\x86_64-w64-mingw32\\lib"
export WINEPATH
vc_pid=""
cleanup() {
    [ -z "$vc_pid" ] || kill "$vc_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
DISPLAY="" $wine wineboot -i >/dev/null 2>&1
mkdir -p "$work/home"
start_vc() { # link, then options
    local link=$1
    shift
    rm -f "$link"
    build/virtualcontroller --link "$link" "$@" >/dev/null 2>&1 &
    vc_pid=$!
    for _ in $(seq 50); do [ -e "$link" ] && return 0; sleep 0.1; done
    return 1
}
stop_vc() { kill "$vc_pid" 2>/dev/null || true; wait "$vc_pid" 2>/dev/null || true; vc_pid=""; }
# Median seconds of n runs of the command.
median() {
    local times=()
    for _ in $(seq "$n"); do
        local t0 t1
        t0=$(date +%s.%N)
        "$@" >/dev/null 2>&1 </dev/null || { echo "failed: $*" >&2; return 1; }
        t1=$(date +%s.%N)
        times+=("$(echo "$t1 - $t0" | bc -l)")
    done
    printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((n + 1) / 2))p"
}
linux() { HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share build/qrdctl "$@"; }
windows() { DISPLAY="" $wine "${QRDCTL_EXE:-build-win/qrdctl.exe}" "$@"; }

com7=$WINEPREFIX/dosdevices/com7
start_vc "$work/ttyVC"
linux read -p "$work/ttyVC" -o "$work/values.el"
lr=$(median linux read -p "$work/ttyVC" -o "$work/r.el")
lw=$(median linux write -p "$work/ttyVC" --all "$work/values.el")
stop_vc
start_vc "$com7"
ws=$(median windows --version)
wr=$(median windows read -p COM7 -o "$(winpath "$work/w.el")")
ww=$(median windows write -p COM7 --all "$(winpath "$work/values.el")")
stop_vc
ratio() { printf "%.2f" "$(echo "scale=4; $1 / $2" | bc -l)"; }
printf 'qrdctl read        Linux %.2f s, Windows under Wine %.2f s: %s times (%s without Wine'"'"'s start of %.2f s)\n' \
    "$lr" "$wr" "$(ratio "$wr" "$lr")" "$(ratio "$(echo "$wr - $ws" | bc -l)" "$lr")" "$ws"
printf 'qrdctl write --all Linux %.2f s, Windows under Wine %.2f s: %s times (%s without Wine'"'"'s start)\n' \
    "$lw" "$ww" "$(ratio "$ww" "$lw")" "$(ratio "$(echo "$ww - $ws" | bc -l)" "$lw")"

start_vc "$work/ttyDeaf" --deaf
printf 'Linux:   '
build/bench/bench_stopcomm "$work/ttyDeaf" "$n"
stop_vc
start_vc "$WINEPREFIX/dosdevices/com8" --deaf
printf 'Windows: '
DISPLAY="" $wine build-win/bench/bench_stopcomm.exe COM8 "$n" | tr -d '\r'
stop_vc
