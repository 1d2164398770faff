#!/usr/bin/env bash
# RAR 5 decompression on one thread and on two (rarx -mt 1 / -mt 2), against bsdtar and unar, on
# the compressed archives make_rar5_archives writes: 4 text-like and 4 binary-like files of
# 48 MiB, not solid (rar5-files.rar) and solid (rar5-solid.rar). Paired runs of testing (rarx t)
# and of extracting into tmpfs; the ratios are against rarx on one thread. Then rar5-mixed.rar, a
# release of six files of 1-6 MiB that compress badly and six small ones, where a second thread
# must not cost time: rarx alone.
# Usage: bench/rar5_threads.sh [BUILD_DIR]   (RUNS=5; knobs in bench/common.sh)
set -euo pipefail
# shellcheck source=../scripts/lib/help.sh
source "$(dirname "$0")/../scripts/lib/help.sh"
answer_help "$0" "$@"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
bench_setup "$@"
RUNS=${RUNS:-5}
need_archives make_rar5_archives rar5-files.rar rar5-solid.rar rar5-mixed.rar
need_tools bsdtar unar

for arc in rar5-files rar5-solid; do
    a=$WORK/$arc.rar
    echo "#### $arc.rar, testing"
    paired "$arc-t" "rarx t -mt 1" "$RARX t -mt 1 $a" "rarx t -mt 2" "$RARX t -mt 2 $a"
    echo "#### $arc.rar, extracting into tmpfs"
    paired "$arc-x" \
        "rarx x -mt 1" "$RARX x -mt 1 $a \$OUT" \
        "rarx x -mt 2" "$RARX x -mt 2 $a \$OUT" \
        "bsdtar -xf" "bsdtar -xf $a -C \$OUT" \
        "unar" "unar -q -f -D -o \$OUT $a"
done
a=$WORK/rar5-mixed.rar
echo "#### rar5-mixed.rar, testing"
paired rar5-mixed-t "rarx t -mt 1" "$RARX t -mt 1 $a" "rarx t -mt 2" "$RARX t -mt 2 $a"
echo "#### rar5-mixed.rar, extracting into tmpfs"
paired rar5-mixed-x "rarx x -mt 1" "$RARX x -mt 1 $a \$OUT" "rarx x -mt 2" "$RARX x -mt 2 $a \$OUT"
