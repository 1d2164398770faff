#!/usr/bin/env bash
# Per-entry cost of RAR 4 against RAR 5: the same 100,000 tiny stored entries in each format,
# tested (`rarx t`) and extracted (`rarx x`) by turns. Usage: bench/tiny_entries.sh [BUILD_DIR]
# (RUNS=5; BENCH_DIR: where the archives and the output go, a tmpfs by default; RARX: another
# rarx to time).
set -euo pipefail
BUILD=${1:-build}
RUNS=${RUNS:-5}
WORK=${BENCH_DIR:-/dev/shm/zandri-bench}
RARX=$(realpath "${RARX:-$BUILD/bin/rarx}")
source "$(dirname "$0")/pair_runs.sh"
mkdir -p "$WORK"
[ -f "$WORK/tiny4.rar" ] && [ -f "$WORK/tiny5.rar" ] || "$BUILD/bin/make_tiny_archives" "$WORK"
out=$WORK/out-tiny
prepare() { rm -rf "$out" && mkdir -p "$out" && sync; }

echo "Per-entry cost: 100,000 stored entries of 16-79 bytes, RAR 4 (A) against RAR 5 (B)"
pair_header
CMD_A=("$RARX" t "$WORK/tiny4.rar")
CMD_B=("$RARX" t "$WORK/tiny5.rar")
pair_runs "$RUNS" "rarx t tiny4.rar" "rarx t tiny5.rar"
CMD_A=("$RARX" x "$WORK/tiny4.rar" "$out")
CMD_B=("$RARX" x "$WORK/tiny5.rar" "$out")
pair_runs "$RUNS" "rarx x tiny4.rar" "rarx x tiny5.rar"
rm -rf "$out"
