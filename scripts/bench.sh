#!/usr/bin/env bash
# Benchmarks the vehicle dataset through a private Firebird server on
# 127.0.0.1:3052 (or $BENCH_PORT) with 1,000, 10,000 and 50,000 vehicles (a tenth with a
# technical sheet), then prints each figure as a ratio to its baseline.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=Open);
# BENCH_PROGRAM=cadbench_search runs the search benchmark instead.
#
#   bash scripts/bench.sh load [--workstations 20] [--seconds 60] [--vehicles 0]
# instead runs the load run: that many workstations (one attachment each)
# inserting and editing vehicles on a fresh demo database for that long,
# then prints saves per second, the slowest save and the accounting.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SIZES="${BENCH_SIZES:-1000 10000 50000}"
bash "$ROOT/scripts/install-packages.sh"
BUILD_DIR="$BUILD_DIR" bash "$ROOT/scripts/build.sh"

PORT="${BENCH_PORT:-3052}"
SERVER_DIR="$BUILD_DIR/bench-server"
DATA_DIR="$BUILD_DIR/bench-data"
mkdir -p "$DATA_DIR"
bash "$ROOT/scripts/test-server.sh" start "$SERVER_DIR" "$PORT"
trap 'bash "$ROOT/scripts/test-server.sh" stop "$SERVER_DIR"' EXIT

if [ "${1:-}" = load ]; then
  shift
  rm -f "$DATA_DIR/load.fdb"
  "$BUILD_DIR/bench/cadload" "127.0.0.1/$PORT:$DATA_DIR/load.fdb" "$@"
  exit
fi

list=""
for n in $SIZES; do
  db="127.0.0.1/$PORT:$DATA_DIR/vehicles-$n.fdb"
  if [ ! -f "$DATA_DIR/vehicles-$n.fdb" ]; then
    echo "bench: creating $n vehicles"
    "$BUILD_DIR/cadveiculos-admin" create-db "$db" --no-manual --vehicles "$n" --components $((n / 5))
  fi
  list="$list$n=$db;"
done
CADV_BENCH_DATABASES="$list" "$BUILD_DIR/bench/${BENCH_PROGRAM:-cadbench}" --benchmark_min_time=0.5 "$@"
