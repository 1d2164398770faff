# Paired runs for the write-path benchmarks (sourced): two commands run by turns, A B A B ...,
# each after the same preparation and the same pause, so a pair meets the same load and the same
# state of the machine's memory (freed memory goes back to the host after a second or two, and
# writing into it again is slower). Figures: wall and CPU (user + system) seconds, peak resident
# memory, and the median of the per-pair ratios B/A.

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# One run of "$@" after `prepare`: appends "wall cpu peak_kib" to the file $PAIR_OUT.
timed_run() {
    prepare
    sleep "${SETTLE:-2}"
    /usr/bin/time -f "%e %U %S %M" -o "$PAIR_OUT.t" "$@" >/dev/null
    awk '{printf "%.3f %.3f %d\n", $1, $2 + $3, $4}' "$PAIR_OUT.t" >>"$PAIR_OUT"
}

# pair_runs RUNS LABEL_A LABEL_B: runs the commands in the arrays CMD_A and CMD_B by turns and
# prints one table row per command and the row of the paired ratios.
pair_runs() {
    local runs=$1 a=$2 b=$3 dir
    dir=$(mktemp -d)
    for _ in $(seq "$runs"); do
        PAIR_OUT=$dir/a timed_run "${CMD_A[@]}"
        PAIR_OUT=$dir/b timed_run "${CMD_B[@]}"
    done
    row() { echo "| $1 | $(cut -d' ' -f1 "$2" | median) | $(cut -d' ' -f2 "$2" | median) | $(cut -d' ' -f3 "$2" | sort -n | tail -1 | awk '{printf "%.1f", $1 / 1024}') |"; }
    ratio() { paste -d' ' "$dir/b" "$dir/a" | awk -v f="$1" '{printf "%.4f\n", ($(f + 3) > 0) ? $f / $(f + 3) : 0}' | median; }
    row "$a" "$dir/a"
    row "$b" "$dir/b"
    echo "| $b / $a (median of $runs paired ratios) | $(ratio 1 | xargs printf '%.2fx') | $(ratio 2 | xargs printf '%.2fx') | |"
    rm -rf "$dir"
}

pair_header() {
    echo "| command | wall s (median) | CPU s (median) | peak MiB |"
    echo "|---|---:|---:|---:|"
}
