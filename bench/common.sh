# What the benchmark scripts share (sourced): the desktop they run the windows on, and medians.

# Runs the calling script again under Xvfb, with a session bus as a desktop has (without one, the
# first program to ask for the bus, Qt's accessibility bridge, spends its time looking for a way to
# launch one). Call it with the script's arguments before anything else.
run_on_a_desktop() {
    if [ -z "${ZANDRI_BENCH_ON_A_DESKTOP:-}" ]; then
        export ZANDRI_BENCH_ON_A_DESKTOP=1
        local runtime= status=0
        if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
            runtime=$(mktemp -d /tmp/zandri-runtime.XXXXXX)
            export XDG_RUNTIME_DIR=$runtime
        fi
        xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash "$0" "$@" || status=$?
        [ -z "$runtime" ] || rm -rf "$runtime"
        exit "$status"
    fi
    unset QT_QPA_PLATFORM
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# pair_table REFERENCE REFERENCE_FILE PROGRAM PROGRAM_FILE RUNS: a table of the medians of wall and
# CPU milliseconds ("wall cpu" lines, the n-th of each file a pair run one after the other), and the
# median of the ratios within each pair: both runs of a pair met the same load on the machine.
pair_table() {
    local reference=$1 reference_file=$2 program=$3 program_file=$4 runs=$5
    ratio() { paste -d' ' "$program_file" "$reference_file" | awk -v f="$1" '{printf "%.4f\n", $f / $(f + 2)}' | median; }
    echo "| program | wall ms (median of $runs) | CPU ms (median) |"
    echo "|---|---:|---:|"
    echo "| $reference | $(cut -d' ' -f1 "$reference_file" | median) | $(cut -d' ' -f2 "$reference_file" | median) |"
    echo "| $program | $(cut -d' ' -f1 "$program_file" | median) | $(cut -d' ' -f2 "$program_file" | median) |"
    echo "| $program / $reference, median of the paired ratios | $(ratio 1 | xargs printf "%.3f") | $(ratio 2 | xargs printf "%.3f") |"
}
