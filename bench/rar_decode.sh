#!/bin/sh
# Decompression cost of rarx against bsdtar (libarchive) and unar on archives of the corpus:
# instructions per unpacked byte (valgrind's callgrind) and whole-process wall time.
#
# Usage: bench/rar_decode.sh [-b BUILD_DIR] [-c CORPUS_DIR] ARCHIVE...   (ARCHIVE below the corpus)
#
# "decode" counts only the library call that unpacks and checks the data: RARProcessFile for
# rarx (test mode), archive_read_data_block for bsdtar; unar is counted whole. "process" is
# everything from exec to exit. Times are the median of 5 runs of extraction into a scratch
# directory. A tool that reports an error gets "(failed)" after its figures.
set -eu
# shellcheck source=../scripts/lib/help.sh
. "$(dirname "$0")/../scripts/lib/help.sh"
answer_help "$0" "$@"
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
corpus=$here/../shared/corpus
while getopts b:c: opt; do
    case $opt in
        b) build=$OPTARG ;;
        c) corpus=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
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
for rel in "$@"; do
    a=$corpus/$rel
    [ -f "$a" ] || continue
    rm -rf "$scratch/x" && mkdir "$scratch/x"
    "$rarx" x "$a" "$scratch/x" >/dev/null 2>&1 || true
    bytes=$(find "$scratch/x" -type f -printf '%s\n' | awk '{ n += $1 } END { print n + 0 }')
    bsd_note=""
    bsdtar -xOf "$a" >/dev/null 2>&1 || bsd_note=" (failed)"
    unar_note=""
    unar -q -f -o "$scratch/u" "$a" >/dev/null 2>&1 || unar_note=" (failed)"
    d_ours=$(instructions RARProcessFile "$rarx" t "$a")
    d_bsd=$(instructions 'archive_read_data_block' bsdtar -xOf "$a")
    p_ours=$(instructions '' "$rarx" t "$a")
    p_bsd=$(instructions '' bsdtar -xOf "$a")
    p_unar=$(instructions '' unar -q -f -o "$scratch/u" "$a")
    t_ours=$(median_ms "$rarx" x "$a" "$scratch/x")
    t_bsd=$(median_ms bsdtar -xf "$a" -C "$scratch/x")
    t_unar=$(median_ms unar -q -f -o "$scratch/x" "$a")
    printf '| %s | %s | %s | %s%s | %s | %s%s | %s%s | %s | %s | %s |\n' "$(basename "$rel")" "$bytes" \
        "$(perbyte "$d_ours" "$bytes")" "$(perbyte "$d_bsd" "$bytes")" "$bsd_note" \
        "$(perbyte "$p_ours" "$bytes")" "$(perbyte "$p_bsd" "$bytes")" "$bsd_note" \
        "$(perbyte "$p_unar" "$bytes")" "$unar_note" "$t_ours" "$t_bsd" "$t_unar"
done
