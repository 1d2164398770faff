#!/bin/sh
# RAR 5.0 decompression: instructions per unpacked byte (valgrind's callgrind) and whole-process
# time of `rarx` against bsdtar (libarchive) and unar, on the compressed RAR 5 archives of the corpus.
#
#   bench/rar5_decode.sh [BUILD_DIR] [CORPUS_DIR]
#
# "decode" counts only the library call that unpacks and checks the data: RARProcessFile for rarx
# (test mode), archive_read_data_block for bsdtar; unar is counted whole. "process" is everything
# from exec to exit. Times are the median of 5 runs of `x` into a scratch directory.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
corpus=${2:-$here/../shared/corpus}
rarx=$build/bin/rarx
[ -x "$rarx" ] || { echo "no $rarx: build the rarx target first" >&2; exit 1; }
[ -d "$corpus" ] || { echo "no corpus at $corpus" >&2; exit 1; }
for tool in valgrind bsdtar unar; do
    command -v $tool >/dev/null || { echo "$tool not installed" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Instructions callgrind counted for a command, optionally only inside one function.
instructions() {
    fn=$1; shift
    if [ -n "$fn" ]; then
        valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect="$fn" "$@" \
            >/dev/null 2>"$scratch/cg" || true
    else
        valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" >/dev/null 2>"$scratch/cg" || true
    fi
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$scratch/cg"
}

# Median wall time in milliseconds of 5 runs, each into a fresh directory.
median_ms() {
    for i in 1 2 3 4 5; do
        rm -rf "$scratch/x" && mkdir "$scratch/x"
        s=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        e=$(date +%s%N)
        echo $(( (e - s) / 1000000 ))
    done | sort -n | sed -n 3p
}

perbyte() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == 0) print "-"; else printf "%.1f", a / b }'; }

printf '| archive | bytes | decode rarx | decode bsdtar | process rarx | process bsdtar | process unar | ms rarx | ms bsdtar | ms unar |\n'
printf '|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n'
for rel in \
    libarchive/test_read_format_rar5_arm.rar \
    libarchive/test_read_format_rar5_compressed.rar \
    libarchive/test_read_format_rar5_multiple_files.rar \
    libarchive/test_read_format_rar5_multiple_files_solid.rar \
    libarchive/test_read_format_rar5_solid.rar \
    libarchive/test_read_format_rar5_win32.rar \
    rarfile/rar5-solid-qo.rar \
    rarfile/rar5-crc.rar
do
    a=$corpus/$rel
    [ -f "$a" ] || continue
    bytes=$(bsdtar -xOf "$a" | wc -c)
    d_ours=$(instructions RARProcessFile "$rarx" t "$a")
    d_bsd=$(instructions 'archive_read_data_block' bsdtar -xOf "$a")
    p_ours=$(instructions '' "$rarx" t "$a")
    p_bsd=$(instructions '' bsdtar -xOf "$a")
    p_unar=$(instructions '' unar -q -f -o "$scratch/u" "$a")
    t_ours=$(median_ms "$rarx" x "$a" "$scratch/x")
    t_bsd=$(median_ms bsdtar -xf "$a" -C "$scratch/x")
    t_unar=$(median_ms unar -q -f -o "$scratch/x" "$a")
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$(basename "$rel")" "$bytes" \
        "$(perbyte "$d_ours" "$bytes")" "$(perbyte "$d_bsd" "$bytes")" \
        "$(perbyte "$p_ours" "$bytes")" "$(perbyte "$p_bsd" "$bytes")" "$(perbyte "$p_unar" "$bytes")" \
        "$t_ours" "$t_bsd" "$t_unar"
done
