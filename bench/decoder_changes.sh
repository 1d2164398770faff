#!/usr/bin/env bash
# Decoder changes measured on their own, each through bench/before_after.sh with rarx built
# just before and just after it (kept under $BENCH_DIR/rarx-COMMIT):
#   RAR 2.9 output staging (9f04303) on the corpus's three large RAR 3 archives;
#   RAR 5 long-match copy (20256b4 and 28f78ac) on rar5-long.rar of make_rar5_archives;
#   the decoder seam's one solid-stream rule, the one ring walk, named tables and heap bit readers
#   (f41e869 to 9b1663c) on RAR 2.9 archives of the corpus and rar5-long.rar.
#
# Usage: bench/decoder_changes.sh [BUILD_DIR] [CORPUS_DIR]   (RUNS=7; knobs in bench/common.sh)
set -euo pipefail
# shellcheck source=../scripts/lib/help.sh
source "$(dirname "$0")/../scripts/lib/help.sh"
answer_help "$0" "$@"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
source "$here/common.sh"
repo=$(git -C "$here" rev-parse --show-toplevel)
bench_setup "${1:-build}"
CORPUS=$(realpath "${2:-$here/../../shared/corpus}")

# rarx as of COMMIT (RelWithDebInfo, as the build's own). One source tree below the build directory
# moves from commit to commit, rewriting only the files that differ, so each build is incremental
# and the compiler cache serves what the build directory already compiled.
rarx_at() {
    local commit tree bin from
    commit=$(git -C "$repo" rev-parse --short=12 "$1")
    bin=$WORK/rarx-$commit
    tree=$BUILD/bench-rarx
    if [ ! -x "$bin" ]; then
        from=$(cat "$tree/.commit" 2>/dev/null || true)
        if [ -z "$from" ]; then
            rm -rf "$tree" && mkdir -p "$tree"
            git -C "$repo" archive "$commit" | tar -x -m -C "$tree"
        else
            git -C "$repo" diff --no-renames --name-status "$from" "$commit" | while read -r status path; do
                if [ "$status" = D ]; then
                    rm -f "$tree/$path"
                else
                    mkdir -p "$(dirname "$tree/$path")"
                    git -C "$repo" show "$commit:$path" >"$tree/$path"
                fi
            done
        fi
        echo "$commit" >"$tree/.commit"
        cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANDRI_LIBS_ONLY=ON \
            -DZANDRI_RARX_STATIC=ON >/dev/null
        cmake --build "$tree/build" --target rarx >/dev/null
        cp "$tree/build/bin/rarx" "$bin"
    fi
    echo "$bin"
}

need_archives make_rar5_archives rar5-long.rar

echo "### RAR 2.9 output staging"
TAG=staging "$here/before_after.sh" "$(rarx_at 9f04303^)" "$(rarx_at 9f04303)" \
    "$CORPUS/libarchive/test_read_format_rar_ppmd_lzss_conversion.rar" \
    "$CORPUS/libarchive/test_read_format_rar_multi_lzss_blocks.rar" \
    "$CORPUS/libarchive/test_read_format_rar_multivolume.part0001.rar"

echo "### RAR 5 long-match copy"
TAG=match-copy "$here/before_after.sh" "$(rarx_at 20256b4^)" "$(rarx_at 28f78ac)" "$WORK/rar5-long.rar"

echo "### One solid-stream rule, one ring walk, named tables, bit readers on the heap"
TAG=decoder-seam "$here/before_after.sh" "$(rarx_at f41e869^)" "$(rarx_at 9b1663c)" \
    "$CORPUS/libarchive/test_read_format_rar_ppmd_lzss_conversion.rar" \
    "$CORPUS/libarchive/test_read_format_rar_multi_lzss_blocks.rar" \
    "$CORPUS/libarchive/test_read_format_rar_filter.rar" \
    "$CORPUS/libarchive/test_read_format_rar_binary_data.rar" "$WORK/rar5-long.rar"
