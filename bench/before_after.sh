#!/usr/bin/env bash
# One change measured: two rarx programs, built before and after it, on the same archives.
# Instructions in the call that unpacks and checks (callgrind, RARProcessFile of rarx t; stable
# on a noisy machine), then paired runs of testing and of extracting into tmpfs, with medians,
# ratios, CPU time and peak memory.
#
# Usage: bench/before_after.sh BEFORE_RARX AFTER_RARX ARCHIVE...   (RUNS=7; RARX_OPTIONS for both;
#   TAG names the figures in BENCH_RESULTS; knobs in bench/common.sh)
#
# A program from before: git archive COMMIT | tar -x -C DIR, then cmake and build rarx there.
set -euo pipefail
# shellcheck source=../scripts/lib/help.sh
source "$(dirname "$0")/../scripts/lib/help.sh"
answer_help "$0" "$@"
[ $# -ge 3 ] || { echo "usage: $0 BEFORE_RARX AFTER_RARX ARCHIVE..." >&2; exit 2; }
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
bench_work
before=$(realpath "$1")
after=$(realpath "$2")
shift 2
opts=${RARX_OPTIONS:-}
RUNS=${RUNS:-7}
tag=${TAG:-change}

instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect=RARProcessFile "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

for a in "$@"; do
    name=$(basename "$a" .rar)
    echo "#### $name"
    b=$(instructions "$before" t $opts "$a")
    c=$(instructions "$after" t $opts "$a")
    awk -v b="$b" -v c="$c" 'BEGIN { printf "instructions in RARProcessFile: %d before, %d after (x %.2f)\n\n", b, c, c / b }'
    record "$tag-$name-instructions" after "$c" - "$(awk -v b="$b" -v c="$c" 'BEGIN { printf "%.3f", c / b }')" - -
    paired "$tag-$name-t" "before t" "$before t $opts $a" "after t" "$after t $opts $a"
    echo
    paired "$tag-$name-x" "before x" "$before x $opts $a \$OUT" "after x" "$after x $opts $a \$OUT"
    echo
done
