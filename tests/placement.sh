#!/usr/bin/env bash
# Where the window is placed at 200 % scaling on a 1920x1080 screen (960x540: too small for the
# designed window, so it shows its scroll bars and goes to the screen's corner): it asks for its
# frame's corner there (gravity NorthWest), so that a window manager keeps the title bar on the
# screen; asking with its client area's corner (gravity Static) puts the title bar above it.
# Runs a copy of the built program under Xvfb. Exit 77 (skipped) without xvfb-run or xprop.
# Usage: placement.sh path/to/build/qrdcontroller
set -u
program=$(realpath "$1")
command -v xvfb-run >/dev/null && command -v xprop >/dev/null && command -v xwininfo >/dev/null || {
    echo "placement: SKIP: needs xvfb-run and x11-utils"
    exit 77
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A portable copy beside its data, so that the build's folder is left as it was.
from=$(dirname "$program")
cp "$program" "$tmp/"
for part in language pictures presets qtcatalogues settings.ini system.el; do
    [ -e "$from/$part" ] && cp -rL "$from/$part" "$tmp/"
done
mkdir -p "$tmp/home"

# Inside the virtual display: starts the program and prints its window's size hints once its
# placement has settled on the screen's corner (or after 60 s, whatever they are then).
inside='
    HOME=$1/home QT_SCALE_FACTOR=2 "$1/qrdcontroller" >"$1/out.txt" 2>&1 &
    hints=
    for _ in $(seq 600); do
        id=$(xwininfo -root -tree 2>/dev/null | awk "/\"Biker against racism/ { print \$1; exit }")
        if [ -n "$id" ]; then
            hints=$(xprop -id "$id" WM_NORMAL_HINTS 2>/dev/null)
            grep -q "location: 2, 2" <<<"$hints" && grep -q "gravity: NorthWest" <<<"$hints" && break
        fi
        sleep 0.1
    done
    echo "$hints"
    kill %1
'
hints=$(cd "$tmp" && xvfb-run -a -s "-screen 0 1920x1080x24" bash -c "$inside" placement "$tmp")
echo "$hints"
failures=0
grep -q "location: 2, 2" <<<"$hints" || { echo "placement: FAIL: the window is not placed at the screen's corner"; failures=1; }
grep -q "gravity: NorthWest" <<<"$hints" || { echo "placement: FAIL: the window is placed by its client area, its title bar above the screen"; failures=1; }
[ "$failures" -eq 0 ] && echo "placement: ok: the frame's corner at the screen's corner"
exit "$failures"
