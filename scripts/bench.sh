#!/usr/bin/env bash
# Benchmarks the vehicle dataset through a private Firebird server on
# 127.0.0.1:3052 (or $BENCH_PORT) with 1,000, 10,000 and 50,000 vehicles (a tenth with a
# technical sheet), then prints each figure as a ratio to its baseline.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=Open);
# BENCH_PROGRAM=cadbench_search runs the search benchmark instead.
#
#   bash scripts/bench.sh picklist
# instead measures the nearest-options list at 50,000 components
# ($BENCH_COMPONENTS): its first load and each opening at a typed name.
#
#   bash scripts/bench.sh load [--workstations 20] [--seconds 60] [--vehicles 0]
# instead runs the load run: that many workstations (one attachment each)
# inserting and editing vehicles on a fresh demo database for that long,
# then prints saves per second, the slowest save and the accounting.
#
#   bash scripts/bench.sh heldkey
# instead holds the down arrow through the table view of 5,000 vehicles
# ($BENCH_VEHICLES) on the offscreen platform, beside a bare QTableView.
#
#   bash scripts/bench.sh synonyms
# instead measures closing the synonyms panel (the check of every synonym)
# with 500 and 3,000 synonyms against as many single-row UPDATEs.
#
#   bash scripts/bench.sh startup
# instead measures the program's start-up, process start to the record field
# ready for typing past the login (skipped by SaltaCad.db), and its resident
# memory, with 1,000, 10,000 and 50,000 vehicles (BENCH_SIZES), beside an
# empty Qt window that fetches the same select once. Each size in turn is
# the database behind the server's central alias.
#
#   bash scripts/bench.sh purchases
# instead measures the last-purchases list with 100,000 purchase lines and
# 2,000 suppliers (added on the first run) against a baseline.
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

if [ "${1:-}" = picklist ]; then
  shift
  n="${BENCH_COMPONENTS:-50000}"
  if [ ! -f "$DATA_DIR/components-$n.fdb" ]; then
    echo "bench: creating $n components"
    "$BUILD_DIR/cadveiculos-admin" create-db "127.0.0.1/$PORT:$DATA_DIR/components-$n.fdb" --no-manual \
      --vehicles 0 --components "$n"
  fi
  CADV_BENCH_PICKLIST_DATABASE="127.0.0.1/$PORT:$DATA_DIR/components-$n.fdb" \
    "$BUILD_DIR/bench/cadbench_picklist" --benchmark_min_time=0.5 "$@"
  exit
fi

if [ "${1:-}" = heldkey ]; then
  shift
  n="${BENCH_VEHICLES:-5000}"
  db="$DATA_DIR/vehicles-$n.fdb"
  [ -f "$db" ] || "$BUILD_DIR/cadveiculos-admin" create-db "127.0.0.1/$PORT:$db" --no-manual --vehicles "$n" --components $((n / 5))
  "$BUILD_DIR/bench/cadbench_heldkey" "127.0.0.1/$PORT:$db" "$@"
  exit
fi

if [ "${1:-}" = startup ]; then
  shift
  suite="$DATA_DIR/startup-suite"
  mkdir -p "$suite"
  printf 'IP DO SERVIDOR CENTRAL.........................: 127.0.0.1/%s\r\n' "$PORT" >"$DATA_DIR/startup-MIROVANT.INI"
  for n in $SIZES; do
    db="$DATA_DIR/vehicles-$n.fdb"
    [ -f "$db" ] || "$BUILD_DIR/cadveiculos-admin" create-db "127.0.0.1/$PORT:$db" --no-manual --vehicles "$n" --components $((n / 5))
    # A new file, not one written over: the server may still hold the last one.
    rm -f "$SERVER_DIR/mirovant.fdb"
    cp "$db" "$SERVER_DIR/mirovant.fdb"
    MIROVANT_DIR="$suite" "$BUILD_DIR/bench/cadbench_startup" --ini "$DATA_DIR/startup-MIROVANT.INI" --vehicles "$n" "$@"
  done
  exit
fi

if [ "${1:-}" = purchases ]; then
  shift
  db="$DATA_DIR/purchases.fdb"
  [ -f "$db" ] || "$BUILD_DIR/cadveiculos-admin" create-db "127.0.0.1/$PORT:$db" --no-manual
  CADV_BENCH_PURCHASES="127.0.0.1/$PORT:$db" "$BUILD_DIR/bench/cadbench_purchases" --benchmark_min_time=0.5 "$@"
  exit
fi

if [ "${1:-}" = synonyms ]; then
  shift
  db="$DATA_DIR/synonyms.fdb"
  [ -f "$db" ] || "$BUILD_DIR/cadveiculos-admin" create-db "127.0.0.1/$PORT:$db" --no-manual --vehicles 20
  CADV_BENCH_SYNONYMS="127.0.0.1/$PORT:$db" "$BUILD_DIR/bench/cadbench_synonyms" "$@"
  exit
fi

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
