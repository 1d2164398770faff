#!/usr/bin/env bash
# RAR 5 decompression on one thread and on two (rarx -mt 1 / -mt 2), against bsdtar and unar, on
# the compressed archives make_rar5_archives writes: 4 text-like and 4 binary-like files of
# 48 MiB, not solid (rar5-files.rar) and solid (rar5-solid.rar). Paired runs (bench/paired.sh)
# of testing (rarx t) and of extracting into tmpfs; the ratio is against rarx on one thread.
#
#   bench/rar5_threads.sh [BUILD_DIR]   (RUNS=5, BENCH_DIR=/tmp/zandri-bench)
set -euo pipefail
BUILD=${1:-build}
WORK=${BENCH_DIR:-/tmp/zandri-bench}
RARX=$(realpath "$BUILD/bin/rarx")
here=$(dirname "$0")
export RUNS=${RUNS:-5}
mkdir -p "$WORK"
[ -f "$WORK/rar5-files.rar" ] && [ -f "$WORK/rar5-solid.rar" ] || "$BUILD/bin/make_rar5_archives" "$WORK"
for tool in bsdtar unar; do
    command -v $tool >/dev/null || { echo "$tool not installed" >&2; exit 1; }
done

for arc in rar5-files rar5-solid; do
    a=$WORK/$arc.rar
    echo "#### $arc.rar, testing"
    "$here/paired.sh" \
        "rarx t -mt 1" "$RARX t -mt 1 $a" \
        "rarx t -mt 2" "$RARX t -mt 2 $a"
    echo "#### $arc.rar, extracting into tmpfs"
    "$here/paired.sh" \
        "rarx x -mt 1" "$RARX x -mt 1 $a \$OUT" \
        "rarx x -mt 2" "$RARX x -mt 2 $a \$OUT" \
        "bsdtar -xf" "bsdtar -xf $a -C \$OUT" \
        "unar" "unar -q -f -D -o \$OUT $a"
done
