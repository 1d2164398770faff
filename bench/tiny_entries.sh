#!/usr/bin/env bash
# Per-entry cost of RAR 4 against RAR 5: the same 100,000 tiny stored entries in each format,
# tested (`rarx t`) and extracted (`rarx x`) by turns.
# Usage: bench/tiny_entries.sh [BUILD_DIR]   (RUNS=5; knobs in bench/common.sh)
set -euo pipefail
# shellcheck source=../scripts/lib/help.sh
source "$(dirname "$0")/../scripts/lib/help.sh"
answer_help "$0" "$@"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
bench_setup "$@"
RUNS=${RUNS:-5}
need_archives make_tiny_archives tiny4.rar tiny5.rar
prepare() { rm -rf "$OUT" && mkdir -p "$OUT" && sync; }

echo "Per-entry cost: 100,000 stored entries of 16-79 bytes, RAR 4 against RAR 5"
paired tiny-t "rarx t tiny4.rar" "$RARX t $WORK/tiny4.rar" "rarx t tiny5.rar" "$RARX t $WORK/tiny5.rar"
paired tiny-x "rarx x tiny4.rar" "$RARX x $WORK/tiny4.rar \$OUT" "rarx x tiny5.rar" "$RARX x $WORK/tiny5.rar \$OUT"
