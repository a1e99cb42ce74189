#!/usr/bin/env bash
# The manual pages against the programs: each page renders without a warning from man or groff
# (lintian reports every one), and the qrdctl page has an entry for every command, every long
# option and every exit status that `qrdctl --help` names; given the window program too, the
# qrdcontroller page has an entry for every long option of `qrdcontroller --help`.
# Prints a line per fault and exits non-zero when there is one.
# Usage: manpages.sh path/to/qrdctl packaging/man [path/to/qrdcontroller]
set -u
qrdctl=$1
pages=$2
qrdcontroller=${3:-}
failures=0
fail() { echo "manpages: FAIL: $*"; failures=$((failures + 1)); }
export LC_ALL=C.UTF-8 MANROFFSEQ=

# The page as text at 80 columns, without bold or underline, every kind of dash a plain "-".
render() {
    MANWIDTH=80 man -P cat -l "$1" 2>/dev/null | sed -e 's/.\x08//g' -e 's/\x1b\[[0-9;]*m//g' \
        -e 's/\xe2\x80\x90/-/g' -e 's/\xe2\x80\x91/-/g' -e 's/\xe2\x88\x92/-/g'
}

# The lines of one section of a rendered page (headings stand at the left margin).
section() {
    awk -v name="$2" '/^[A-Z]/ { inside = ($0 == name); next } inside' <<<"$1"
}

# Whether a section has an entry (a line at the entries' indent) naming the item as a word.
has_entry() {
    grep -Eq "^ {7}([^ ].*[ ,])?$(sed 's/[+.]/\\&/g' <<<"$2")([ ,]|$)" <<<"$1"
}

for page in qrdctl qrdcontroller; do
    file=$pages/$page.1
    if [ ! -f "$file" ]; then
        fail "$file missing"
        continue
    fi
    for width in 80 120; do
        warnings=$(MANWIDTH=$width man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$page.1 at $width columns: $warnings"
    done
done

# --- qrdctl
help=$("$qrdctl" --help 2>/dev/null)
[ -n "$help" ] || { echo "manpages: FAIL: '$qrdctl --help' printed nothing"; exit 1; }
page=$(render "$pages/qrdctl.1")
commands=$(awk '/^Commands:/ { inside = 1; next } inside && !/^ / { exit } inside' <<<"$help" \
    | sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\{0,1\}$/\1/p')
options=$(awk '/^Options:/ { inside = 1; next } inside && !/^ / { exit } inside' <<<"$help" \
    | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
statuses=$(awk '/^Exit status:/ { inside = 1 } inside && /^$/ { exit } inside' <<<"$help" | tr '\n' ' ' \
    | grep -oE '(:|;) *[0-9]+(\+N)? ' | grep -oE '[0-9]+(\+N)?')
[ -n "$commands" ] || fail "found no commands under 'Commands:' in qrdctl --help"
[ -n "$options" ] || fail "found no long options under 'Options:' in qrdctl --help"
[ -n "$statuses" ] || fail "found no exit statuses after 'Exit status:' in qrdctl --help"
for c in $commands; do
    has_entry "$(section "$page" COMMANDS)" "$c" || fail "qrdctl.1 has no entry for the command '$c' under COMMANDS"
done
for o in $options; do
    has_entry "$(section "$page" OPTIONS)" "$o" || fail "qrdctl.1 has no entry for the option '$o' under OPTIONS"
done
for s in $statuses; do
    has_entry "$(section "$page" "EXIT STATUS")" "$s" || fail "qrdctl.1 has no entry for the exit status $s under EXIT STATUS"
done
echo "manpages: qrdctl: commands: ${commands//$'\n'/ }; options: ${options//$'\n'/ };" \
    "exit statuses: ${statuses//$'\n'/ }"

# --- qrdcontroller
if [ -n "$qrdcontroller" ]; then
    # --help and --version print and end without a display, as the page says.
    nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
    help=$("${nodisplay[@]}" "$qrdcontroller" --help 2>/dev/null)
    status=$?
    [ "$status" -eq 0 ] || fail "qrdcontroller --help without a display ended with status $status"
    version=$("${nodisplay[@]}" "$qrdcontroller" --version 2>/dev/null)
    status=$?
    [ "$status" -eq 0 ] || fail "qrdcontroller --version without a display ended with status $status"
    [[ "$version" =~ ^qrdcontroller\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "qrdcontroller --version printed '$version'"
    page=$(render "$pages/qrdcontroller.1")
    options=$(awk '/^Options:/ { inside = 1; next } inside && !/^ / { exit } inside' <<<"$help" \
        | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
    [ -n "$options" ] || fail "found no long options under 'Options:' in qrdcontroller --help"
    for o in $options; do
        has_entry "$(section "$page" OPTIONS)" "$o" || fail "qrdcontroller.1 has no entry for the option '$o' under OPTIONS"
    done
    echo "manpages: qrdcontroller: options: ${options//$'\n'/ }"
fi

if [ "$failures" -gt 0 ]; then
    echo "manpages: $failures fault(s)"
    exit 1
fi
