#!/usr/bin/env bash
# Extraction of stored archives (1 GiB in one file; 20,000 small files) by rarx, bsdtar and unar,
# against cp of the same extracted bytes. Whole process, median of RUNS runs, peak memory.
# Usage: bench/stored_extract.sh [BUILD_DIR]   (RUNS=5, BENCH_DIR=/tmp/zandri-bench by default)
set -euo pipefail
BUILD=${1:-build}
RUNS=${RUNS:-5}
WORK=${BENCH_DIR:-/tmp/zandri-bench}
RARX=$(realpath "$BUILD/bin/rarx")
mkdir -p "$WORK"
[ -f "$WORK/big.rar" ] && [ -f "$WORK/small.rar" ] || "$BUILD/bin/make_stored_archives" "$WORK"

# One timed run: prints "seconds peak_kib".
timed() { /usr/bin/time -f "%e %M" "$@" 2>&1 >/dev/null | tail -1; }

# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

echo "| archive | tool | median s | x cp | peak MiB |"
echo "|---|---|---|---|---|"
for arc in big small; do
    ref="$WORK/ref-$arc"
    rm -rf "$ref" && mkdir -p "$ref" && "$RARX" x "$WORK/$arc.rar" "$ref" >/dev/null
    declare -A med peak
    for tool in cp rarx bsdtar unar; do
        times=()
        mem=0
        for _ in $(seq "$RUNS"); do
            out="$WORK/out-$arc"
            rm -rf "$out" && mkdir -p "$out" && sync
            case $tool in
                cp) r=$(timed cp -r "$ref/." "$out") ;;
                rarx) r=$(timed "$RARX" x "$WORK/$arc.rar" "$out") ;;
                bsdtar) r=$(timed bsdtar -xf "$WORK/$arc.rar" -C "$out") ;;
                unar) r=$(timed unar -q -f -o "$out" "$WORK/$arc.rar") ;;
            esac
            times+=("${r% *}")
            m=${r#* }
            [ "$m" -gt "$mem" ] && mem=$m
        done
        med[$tool]=$(printf '%s\n' "${times[@]}" | median)
        peak[$tool]=$mem
    done
    for tool in cp rarx bsdtar unar; do
        ratio=$(awk -v a="${med[$tool]}" -v b="${med[cp]}" 'BEGIN {printf "%.2f", (b > 0) ? a / b : 0}')
        mib=$(awk -v k="${peak[$tool]}" 'BEGIN {printf "%.1f", k / 1024}')
        echo "| $arc | $tool | ${med[$tool]} | $ratio | $mib |"
    done
    unset med peak
    rm -rf "$WORK/out-$arc" "$ref"
done
