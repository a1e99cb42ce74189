#!/usr/bin/env bash
# qrdctl's bash completion as bash uses it: the file is sourced into a shell without the
# bash-completion package, then the function it registers is called with COMP_WORDS and
# COMP_CWORD set as bash sets them (split at = and : too) in a folder of known files, with
# serial devices of its own. Prints a line per fault and exits non-zero when there is one.
# Usage: completion.sh path/to/qrdctl.bash
set -u
script=$(realpath "$1")
failures=0
fail() { echo "completion: FAIL: $*"; failures=$((failures + 1)); }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Devices: a USB adapter, an ACM modem, a UART with hardware and one without (type 0), a
# console, which is no serial port.
mkdir -p "$tmp/dev" "$tmp/sys/ttyS0" "$tmp/sys/ttyS1" "$tmp/work/sets"
touch "$tmp/dev/ttyUSB0" "$tmp/dev/ttyACM1" "$tmp/dev/ttyS0" "$tmp/dev/ttyS1" "$tmp/dev/tty1"
echo 4 > "$tmp/sys/ttyS0/type"
echo 0 > "$tmp/sys/ttyS1/type"
touch "$tmp/work/bike.el" "$tmp/work/notes.txt" "$tmp/work/shop.qrdpreset" "$tmp/work/old.zip"
mkdir -p "$tmp/presets" "$tmp/data/qrdcontroller/presets"
touch "$tmp/presets/gentle.qrdpreset"
# Backups, a leftover of an unfinished one and a file that is no backup.
mkdir -p "$tmp/data/qrdcontroller/backups"
touch "$tmp/data/qrdcontroller/backups/QR01_2027-01-02_10-00-00.el" "$tmp/data/qrdcontroller/backups/QR01_2027-01-03_09-30-00_2.el" \
    "$tmp/data/qrdcontroller/backups/.QR01_2027-01-04_08-00-00.el.x1Y2z3" "$tmp/data/qrdcontroller/backups/QR01_2027-01-04_08-00-00.el.x1Y2z3" \
    "$tmp/data/qrdcontroller/backups/Q.txt"
export XDG_DATA_HOME=$tmp/data
cd "$tmp/work" || exit 1

# shellcheck source=/dev/null
source "$script" || { echo "completion: FAIL: $script cannot be sourced"; exit 1; }
spec=$(complete -p qrdctl 2>/dev/null) || { echo "completion: FAIL: no completion registered for qrdctl"; exit 1; }
function=$(sed -n 's/.*-F \([^ ]*\).*/\1/p' <<<"$spec")
declare -F "$function" >/dev/null || { echo "completion: FAIL: '$spec' names no function"; exit 1; }
_qrdctl_dev=$tmp/dev
_qrdctl_sys=$tmp/sys
_qrdctl_presets=$tmp/presets

# What completing the last of the given words offers, sorted, on one line.
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function" qrdctl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd ' '
}

# A case: what it is about, what must be offered, the words (the last one is being completed).
check() {
    local about=$1 want=$2
    shift 2
    local got
    got=$(offers "$@")
    if [ "$got" = "$want" ]; then echo "completion: ok: $about"
    else fail "$about: 'qrdctl ${*:2}<Tab>' offers '$got', not '$want'"; fi
}

check "the commands" "apply backups bundle diff doctor export info ports presets read write" qrdctl ""
check "bundle's options" "--all-notes --json --output --port --timeout" qrdctl bundle --
check "the archive bundle writes" "old.zip sets" qrdctl bundle -o ""
check "the archive glued with =" "old.zip sets" qrdctl bundle --output = ""
check "doctor's options" "--json --port" qrdctl doctor --
check "a command begun" "write" qrdctl w
check "options with values before the command" "read" qrdctl -p ttyUSB0 --timeout 9 r
check "write's options" "--all --dry-run --json --note --port --region --timeout" qrdctl write --
check "an option begun" "--dry-run" qrdctl write -p ttyUSB0 --d
check "every option before a command" \
    "--all --all-notes --dry-run --help --help-all --json --note --output --port --region --timeout --version" qrdctl --
check "serial ports by name" "ttyACM1 ttyS0 ttyUSB0" qrdctl info -p ""
check "serial ports begun" "ttyUSB0" qrdctl info --port ttyU
check "a port glued with =" "ttyACM1 ttyS0 ttyUSB0" qrdctl info --port = ""
check "a port as a path" "$tmp/dev/ttyUSB0" qrdctl info -p "$tmp/dev/ttyU"
check "a parameter file to write" "bike.el sets" qrdctl write -p ttyUSB0 ""
check "write takes one file" "" qrdctl write bike.el ""
check "the file read writes" "bike.el sets" qrdctl read -p ttyUSB0 -o ""
check "the sides of a diff" "QR01_2027-01-02_10-00-00 QR01_2027-01-03_09-30-00_2 bike.el port: sets" qrdctl diff ""
check "a port side of a diff" "ttyUSB0" qrdctl diff bike.el port : ttyU
check "no third side" "" qrdctl diff bike.el port:ttyUSB0 ""
check "a backup by name as a side of a diff" "QR01_2027-01-02_10-00-00 QR01_2027-01-03_09-30-00_2" qrdctl diff Q
check "a backup as the second side" "QR01_2027-01-03_09-30-00_2" qrdctl diff bike.el QR01_2027-01-03
check "seconds are not guessed" "" qrdctl info --timeout ""
check "the regions" "us-20 us-28" qrdctl write --region us
check "a preset by name or file" "gentle sets shop.qrdpreset" qrdctl apply -p ttyUSB0 ""
check "apply takes one preset" "" qrdctl apply gentle ""

if [ "$failures" -gt 0 ]; then
    echo "completion: $failures fault(s)"
    exit 1
fi
