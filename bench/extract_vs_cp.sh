#!/usr/bin/env bash
# The write path against its floor: `rarx x` of the stored archives of make_stored_archives (one
# file of 1 GiB; 20,000 files of 1-8 KiB in 100 directories) against `cp -r` of the same extracted
# tree, by turns, into an emptied directory on a tmpfs; with PEERS=1 bsdtar and unar as well.
# Usage: bench/extract_vs_cp.sh [BUILD_DIR]   (RUNS=11; knobs in bench/common.sh)
set -euo pipefail
# shellcheck source=../scripts/lib/help.sh
source "$(dirname "$0")/../scripts/lib/help.sh"
answer_help "$0" "$@"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
bench_setup "$@"
RUNS=${RUNS:-11}
need_archives make_stored_archives big.rar small.rar
[ "${PEERS:-}" != 1 ] || need_tools bsdtar unar
prepare() { rm -rf "$OUT" && mkdir -p "$OUT" && sync; }

echo "Stored archives: cp -r of the extracted tree against rarx x, on $(df --output=fstype "$WORK" | tail -1)"
for arc in big small; do
    ref=$PAIRED_DATA/ref-$arc
    rm -rf "$ref" && mkdir -p "$ref" && "$RARX" x "$WORK/$arc.rar" "$ref" >/dev/null
    peers=()
    [ "${PEERS:-}" != 1 ] || peers=("bsdtar -xf" "bsdtar -xf $WORK/$arc.rar -C \$OUT" "unar" "unar -q -f -o \$OUT $WORK/$arc.rar")
    echo "#### $arc.rar"
    paired "stored-$arc" "cp -r" "cp -r $ref/. \$OUT" "rarx x" "$RARX x $WORK/$arc.rar \$OUT" "${peers[@]}"
    rm -rf "$ref"
done
