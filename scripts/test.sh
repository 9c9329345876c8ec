#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (core, GUI offscreen,
# and end-to-end through a private Firebird server that CTest starts on
# 127.0.0.1:3051, or $TEST_SERVER_PORT, and stops again; the restart test
# starts one more on that port + 10). The port is read when the tests run,
# so changing it rebuilds nothing. Arguments go to ctest (e.g. -j2, -L core,
# -R test_shared_login). Run as root on Debian 12.
#
# With --sanitize first, everything is built with AddressSanitizer and
# UndefinedBehaviorSanitizer (its vptr check on) into build-sanitize/ (or
# $BUILD_DIR) and every test runs there; any report fails the run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
configure=()
if [ "${1:-}" = --sanitize ]; then
  shift
  BUILD_DIR="${BUILD_DIR:-$ROOT/build-sanitize}"
  flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  configure+=("-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined")
  # Leaks of the libraries we load but do not build (the Firebird client and
  # engine, fontconfig) are theirs; ours are still reported.
  export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitize.supp:print_suppressions=0"
  # The runtime's __tls_get_addr hook (GCC 12) takes a thread-local block
  # that glibc happens to place 16 bytes past a page boundary for one with a
  # glibc 2.24 header, and reads the words before it as the block's place
  # and size: by chance, in about one program in ten that loads the Firebird
  # engine (whose thread-locals are all such blocks), LeakSanitizer then
  # scans a wild range and dies at exit ("Tracer caught signal 11"). Without
  # the hook no root is lost: this glibc allocates those blocks with malloc
  # and points to them from the thread's own static block, which is scanned.
  export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1:intercept_tls_get_addr=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/install-packages.sh"
BUILD_DIR="$BUILD_DIR" bash "$ROOT/scripts/build.sh" "${configure[@]}"
cd "$BUILD_DIR"
ctest --output-on-failure --timeout 900 "$@"
