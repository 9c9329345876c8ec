#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (core, GUI offscreen,
# and end-to-end through a private Firebird server that CTest starts on
# 127.0.0.1:3051, or $TEST_SERVER_PORT, and stops again; the restart test
# starts one more on that port + 10). The port is read when the tests run,
# so changing it rebuilds nothing. Arguments go to ctest (e.g. -j2, -L core,
# -R test_shared_login). Run as root on Debian 12.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/install-packages.sh"
BUILD_DIR="$BUILD_DIR" bash "$ROOT/scripts/build.sh"
cd "$BUILD_DIR"
ctest --output-on-failure --timeout 900 "$@"
