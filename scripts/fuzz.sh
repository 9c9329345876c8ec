#!/usr/bin/env bash
# Fuzzes the readers of the suite's files and the text conversions with
# libFuzzer under the address and undefined-behaviour sanitizers.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Runs each target (all by default) for SECONDS (default 60), one after the
# other, starting from the seeds in fuzz/corpus/<target>; what a run learns
# stays in build-fuzz/corpus/<target> for the next run. Inputs that crash are
# kept in build-fuzz/crashes/. Exit status 1 when any target crashed.
# Builds with clang into build-fuzz/ (or $FUZZ_BUILD_DIR), apart from build/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_EACH="${1:-60}"
shift || true
if ! [[ "$SECONDS_EACH" =~ ^[0-9]+$ ]] || [ "$SECONDS_EACH" -eq 0 ]; then
  echo "usage: bash scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 64
fi

bash "$ROOT/scripts/install-packages.sh"
# clang, and libFuzzer's runtime with the sanitizers' (libclang-rt).
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
bash "$ROOT/scripts/install-packages.sh" "${FUZZ_PACKAGES[@]}"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT")}"
fi
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCADV_FUZZ=ON -DBUILD_TESTING=OFF "${launcher[@]}" >/dev/null
cmake --build "$BUILD_DIR" --target fuzzers -j "$(nproc)"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for dir in "$ROOT"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

# A sanitizer's finding stops the target at once, with its stack.
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The pharmacies' own clock: dates typed there meet its daylight-saving days.
export TZ="${TZ:-America/Sao_Paulo}"

mkdir -p "$BUILD_DIR/crashes" "$BUILD_DIR/logs"
failed=0
summary=()
for t in "${targets[@]}"; do
  exe="$BUILD_DIR/fuzz/$t"
  if [ ! -x "$exe" ]; then
    echo "fuzz: no target $t" >&2
    exit 64
  fi
  corpus="$BUILD_DIR/corpus/$t"
  mkdir -p "$corpus"
  dict=()
  [ -f "$ROOT/fuzz/dict/$t.dict" ] && dict=(-dict="$ROOT/fuzz/dict/$t.dict")
  log="$BUILD_DIR/logs/$t.log"
  echo "fuzz: $t for ${SECONDS_EACH}s"
  status=0
  "$exe" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -artifact_prefix="$BUILD_DIR/crashes/$t-" \
    "${dict[@]}" "$corpus" "$ROOT/fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)"
  if [ "$status" -eq 0 ]; then
    summary+=("$(printf '%-22s %12s runs  ok' "$t" "${runs:-?}")")
  else
    failed=1
    crash="$(grep -o "Test unit written to .*" "$log" | tail -1 | sed 's/Test unit written to //' || true)"
    summary+=("$(printf '%-22s %12s runs  CRASH %s (log %s)' "$t" "${runs:-?}" "${crash:-?}" "$log")")
  fi
done

echo
printf '%s\n' "${summary[@]}"
exit "$failed"
