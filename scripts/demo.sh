#!/usr/bin/env bash
# Installs, builds, starts the Firebird server on 127.0.0.1:3050, prepares the
# demo databases and the suite's folder, and starts the program.
# Where there is no display, the program runs under xvfb-run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/install-packages.sh"
BUILD_DIR="$BUILD_DIR" bash "$ROOT/scripts/build.sh"
BUILD_DIR="$BUILD_DIR" bash "$ROOT/scripts/prepare-demo.sh"

if [ "${DEMO_NO_START:-0}" = 1 ]; then
  exit 0
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD_DIR/cadveiculos"
else
  echo "demo: no display; running under xvfb-run (set DISPLAY to see the window)"
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$BUILD_DIR/cadveiculos"
fi
