#!/usr/bin/env bash
# The write path against its floor: `rarx x` of the stored archives of make_stored_archives (one
# file of 1 GiB; 20,000 files of 1-8 KiB in 100 directories) against `cp -r` of the same extracted
# tree, by turns, into an emptied directory on a tmpfs. Usage: bench/extract_vs_cp.sh [BUILD_DIR]
# (RUNS=7; BENCH_DIR: where the archives and the outputs go; RARX: another rarx to time).
set -euo pipefail
BUILD=${1:-build}
RUNS=${RUNS:-7}
WORK=${BENCH_DIR:-/dev/shm/zandri-bench}
RARX=$(realpath "${RARX:-$BUILD/bin/rarx}")
source "$(dirname "$0")/pair_runs.sh"
mkdir -p "$WORK"
[ -f "$WORK/big.rar" ] && [ -f "$WORK/small.rar" ] || "$BUILD/bin/make_stored_archives" "$WORK"
out=$WORK/out-cp
prepare() { rm -rf "$out" && mkdir -p "$out" && sync; }

echo "Stored archives: cp -r of the extracted tree (A) against rarx x (B), on $(df --output=fstype "$WORK" | tail -1)"
pair_header
for arc in big small; do
    ref=$WORK/ref-$arc
    rm -rf "$ref" && mkdir -p "$ref" && "$RARX" x "$WORK/$arc.rar" "$ref" >/dev/null
    CMD_A=(cp -r "$ref/." "$out")
    CMD_B=("$RARX" x "$WORK/$arc.rar" "$out")
    pair_runs "$RUNS" "cp -r ($arc)" "rarx x $arc.rar"
    rm -rf "$ref"
done
rm -rf "$out"
