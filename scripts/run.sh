#!/usr/bin/env bash
# Installs what running needs, builds the program and the virtual controller only (the tests
# are scripts/test.sh's), starts the virtual controller and the program, which offers the
# controller's port first. Without a display it starts its own virtual display on a free
# number. Ctrl+C (or closing the program, or SIGTERM/SIGHUP to this script) ends the program,
# the virtual controller and the virtual display, and removes the port's folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --run
bash scripts/build.sh qrdcontroller virtualcontroller
cd build

app="" controller="" xvfb="" portdir="" displayfile=""
cleanup() {
    trap - EXIT INT TERM HUP
    # The program first: told to end, it closes the port and keeps unsaved edits for the next start.
    if [ -n "$app" ]; then
        kill -TERM "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    for pid in $controller $xvfb; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -z "$portdir" ] || rm -rf "$portdir"
    [ -z "$displayfile" ] || rm -f "$displayfile"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The port's link lives in a folder of this user's own (mode 700), where nobody else can plant a
# fake controller: in the runtime folder when there is one, else a private folder under /tmp.
if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ] && [ -O "$XDG_RUNTIME_DIR" ]; then
    portdir=$(mktemp -d "$XDG_RUNTIME_DIR/qrd-run.XXXXXX")
else
    portdir=$(mktemp -d "${TMPDIR:-/tmp}/qrd-run.XXXXXX")
fi
port="$portdir/ttyQRD0"
./virtualcontroller --link "$port" &
controller=$!

if [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display number itself and writes it to the file once it is ready.
    displayfile=$(mktemp "$portdir/display.XXXXXX")
    Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$displayfile" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$displayfile" ] && break
        kill -0 "$xvfb" 2>/dev/null || { echo "The virtual display did not start." >&2; exit 1; }
        sleep 0.1
    done
    number=$(tr -dc '0-9' <"$displayfile")
    [ -n "$number" ] || { echo "The virtual display did not say its number." >&2; exit 1; }
    export DISPLAY=":$number"
    echo "No display found: the program runs on the virtual display $DISPLAY (see it with 'import -display $DISPLAY -window root shot.png' or a VNC server on it). Ctrl+C ends it all."
fi
for _ in $(seq 50); do [ -e "$port" ] && break; sleep 0.1; done
./qrdcontroller --port "$port" &
app=$!
status=0
wait "$app" || status=$?
app=""
exit "$status"
