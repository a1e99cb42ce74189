#!/usr/bin/env bash
# Installs what running needs, builds the program and the virtual controller only (the tests
# are scripts/test.sh's), starts the virtual controller and the program, which offers the
# controller's port first. Without a display it starts its own (Xvfb :99).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --run
bash scripts/build.sh qrdcontroller virtualcontroller
cd build
# The port's link lives in a folder of this user's own, where nobody else can plant a fake one.
portdir=$(mktemp -d)
port="$portdir/ttyQRD0"
./virtualcontroller --link "$port" &
controller=$!
trap 'kill $controller 2>/dev/null || true; rm -rf "$portdir"' EXIT
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :99 -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $controller $xvfb 2>/dev/null || true; rm -rf "$portdir"' EXIT
  export DISPLAY=:99
  sleep 1
  echo "No display found: the program runs on the virtual display :99 (see it with a VNC viewer or 'import -display :99 -window root shot.png')."
fi
for _ in $(seq 50); do [ -e "$port" ] && break; sleep 0.1; done
./qrdcontroller --port "$port"
