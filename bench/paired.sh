#!/usr/bin/env bash
# Paired timing of a few commands: every round runs each command once, in the given order
# (A B A B ...), so slow phases of a shared machine fall on all of them alike.
#
#   bench/paired.sh NAME1 'COMMAND1' NAME2 'COMMAND2' [NAME 'COMMAND' ...]
#
# RUNS rounds (default 7). Before every run the directory $OUT (default /dev/shm/zandri-paired;
# commands may use it) is emptied, then the script waits DELAY seconds (default 2): memory a
# process frees is handed back to the host only after a second or two, and writing into memory
# that is still being handed back is several times slower, so every command must start alike.
# Prints a Markdown table: median wall seconds, the ratio of medians against the first command,
# median CPU seconds (perf's task-clock: every thread and child, user and system) and the
# largest peak resident size.
set -euo pipefail
RUNS=${RUNS:-7}
DELAY=${DELAY:-2}
export OUT=${OUT:-/dev/shm/zandri-paired}
[ $# -ge 2 ] && [ $(($# % 2)) -eq 0 ] || { echo "usage: $0 NAME 'COMMAND' [NAME 'COMMAND' ...]" >&2; exit 2; }
names=()
commands=()
while [ $# -gt 0 ]; do
    names+=("$1")
    commands+=("$2")
    shift 2
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch" "$OUT"' EXIT

for round in $(seq "$RUNS"); do
    for i in "${!commands[@]}"; do
        rm -rf "$OUT" && mkdir -p "$OUT"
        sleep "$DELAY"
        start=$(date +%s%N)
        perf stat -x, -e task-clock -o "$scratch/cpu" /usr/bin/time -f "%M" -o "$scratch/time" \
            sh -c "${commands[$i]}" >/dev/null 2>"$scratch/err" ||
            { echo "${names[$i]} failed in round $round:" >&2; cat "$scratch/err" >&2; exit 1; }
        end=$(date +%s%N)
        cpu=$(awk -F, '$3 == "task-clock" { print $1 }' "$scratch/cpu")
        echo "$(( (end - start) / 1000 )) $cpu $(cat "$scratch/time")" >>"$scratch/$i"
    done
done

median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

echo "| command | median s | x ${names[0]} | CPU s | peak MiB |"
echo "|---|---:|---:|---:|---:|"
first=""
for i in "${!commands[@]}"; do
    wall=$(awk '{ printf "%.3f\n", $1 / 1e6 }' "$scratch/$i" | median)
    cpu=$(awk '{ printf "%.3f\n", $2 / 1000 }' "$scratch/$i" | median)
    peak=$(awk 'BEGIN { m = 0 } { if ($3 > m) m = $3 } END { printf "%.1f", m / 1024 }' "$scratch/$i")
    [ -n "$first" ] || first=$wall
    ratio=$(awk -v a="$wall" -v b="$first" 'BEGIN { printf "%.2f", a / b }')
    printf '| %s | %.3f | %s | %.3f | %s |\n' "${names[$i]}" "$wall" "$ratio" "$cpu" "$peak"
done
