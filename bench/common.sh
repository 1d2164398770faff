# What the benchmark scripts share (sourced): their set-up, the desktop the windows run on, and
# paired runs with their medians.
#
# Knobs every script reads: RUNS (rounds of paired runs; each script has its own default), DELAY
# (seconds before each run, 2), BENCH_DIR (archives, programs built from older commits and
# outputs; /dev/shm/zandri-bench), RARX (another rarx to time, for the scripts that take a
# BUILD_DIR), BENCH_RESULTS (a file the figures are appended to for bench/run's summary; none by
# default).

# bench_setup [BUILD_DIR]: BUILD, WORK and RARX, all absolute.
bench_setup() {
    BUILD=$(realpath "${1:-build}")
    bench_work
    RARX=$(realpath "${RARX:-$BUILD/bin/rarx}")
}

# bench_work: WORK, the directory BENCH_DIR names, created, and this process's own scratch
# directory PAIRED_DATA, removed at its exit (a script that sets its own EXIT trap removes it too):
# several benchmarks may share BENCH_DIR at once.
bench_work() {
    WORK=${BENCH_DIR:-/dev/shm/zandri-bench}
    mkdir -p "$WORK"
    WORK=$(realpath "$WORK")
    PAIRED_DATA=$(mktemp -d "$WORK/paired.XXXXXX")
    trap 'rm -rf "$PAIRED_DATA"' EXIT
}

# need_archives GENERATOR FILE...: runs $BUILD/bin/GENERATOR into $WORK unless all FILEs are there.
need_archives() {
    local generator=$1 f
    shift
    for f in "$@"; do
        [ -f "$WORK/$f" ] || { "$BUILD/bin/$generator" "$WORK" >/dev/null; return; }
    done
}

# need_tools TOOL...: fails unless every TOOL is installed.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$tool not installed" >&2; exit 1; }
    done
}

# Runs the calling script again under Xvfb, with a session bus as a desktop has (without one, the
# first program to ask for the bus, Qt's accessibility bridge, spends its time looking for a way to
# launch one). Call it with the script's arguments before anything else.
run_on_a_desktop() {
    if [ -z "${ZANDRI_BENCH_ON_A_DESKTOP:-}" ]; then
        export ZANDRI_BENCH_ON_A_DESKTOP=1
        local runtime='' status=0
        if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
            runtime=$(mktemp -d /tmp/zandri-runtime.XXXXXX)
            export XDG_RUNTIME_DIR=$runtime
        fi
        # shellcheck source=../scripts/lib/xvfb_args.sh
        source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/xvfb_args.sh"
        xvfb-run -a -s "$XVFB_ARGS" dbus-run-session -- bash "$0" "$@" || status=$?
        [ -z "$runtime" ] || rm -rf "$runtime"
        exit "$status"
    fi
    unset QT_QPA_PLATFORM
}

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# paired TAG NAME 'COMMAND' NAME 'COMMAND' ...: RUNS rounds (default 7), each running every command
# once in the given order (A B A B ...), so slow phases of a shared machine fall on all of them
# alike. Before each run `prepare` runs (by default it empties the directory $OUT, which commands
# may use; $PAIRED_DATA/out), then DELAY seconds pass: memory a process frees goes back to the host only
# after a second or two, and writing into memory still being handed back is several times slower,
# so every command must start alike. Commands run through `sh -c`.
#
# Measured: wall time, CPU time (perf's task-clock: every thread and child, user and system) and
# peak resident size. With PAIRED_SELF_TIMED=1 a command prints "wall_ms cpu_ms" itself instead
# (a timer that stops at an event, not at the exit) and has no peak.
#
# Prints a Markdown table: medians of wall and CPU milliseconds, the median of the ratios within
# each round against the first command (both runs of a round met the same load) and the largest
# peak. Rows go to BENCH_RESULTS as "TAG|NAME|wall|cpu|x wall|x cpu|peak". The runs' figures stay
# in $PAIRED_DATA/INDEX for paired_ratio until the next call.
paired() {
    local tag=$1 round i cpu start end
    shift
    if [ $# -lt 2 ] || [ $(($# % 2)) -ne 0 ]; then
        echo "usage: paired TAG NAME 'COMMAND' ..." >&2
        exit 2
    fi
    PAIRED_NAMES=()
    local commands=()
    while [ $# -gt 0 ]; do
        PAIRED_NAMES+=("$1")
        commands+=("$2")
        shift 2
    done
    [ -n "${PAIRED_DATA:-}" ] || bench_work
    export OUT=${OUT:-$PAIRED_DATA/out}
    rm -f "$PAIRED_DATA"/[0-9]*
    declare -F prepare >/dev/null || prepare() { rm -rf "$OUT" && mkdir -p "$OUT"; }
    for round in $(seq "${RUNS:-7}"); do
        for i in "${!commands[@]}"; do
            prepare
            sleep "${DELAY:-2}"
            if [ "${PAIRED_SELF_TIMED:-}" = 1 ]; then
                sh -c "${commands[$i]}" >"$PAIRED_DATA/times" 2>"$PAIRED_DATA/err" || { paired_failed "$i" "$round"; return 1; }
                tail -n 1 "$PAIRED_DATA/times" | awk '{print $1, $2, "-"}' >>"$PAIRED_DATA/$i"
            else
                start=$(date +%s%N)
                perf stat -x, -e task-clock -o "$PAIRED_DATA/cpu" /usr/bin/time -f "%M" -o "$PAIRED_DATA/peak" \
                    sh -c "${commands[$i]}" >/dev/null 2>"$PAIRED_DATA/err" || { paired_failed "$i" "$round"; return 1; }
                end=$(date +%s%N)
                cpu=$(awk -F, '$3 == "task-clock" { print $1 }' "$PAIRED_DATA/cpu")
                echo "$(((end - start) / 1000)) $cpu $(cat "$PAIRED_DATA/peak")" |
                    awk '{printf "%.3f %.3f %d\n", $1 / 1000, $2, $3}' >>"$PAIRED_DATA/$i"
            fi
        done
    done
    rm -rf "$OUT"
    echo "| command | wall ms (median of ${RUNS:-7}) | x ${PAIRED_NAMES[0]}, wall | CPU ms | x ${PAIRED_NAMES[0]}, CPU | peak MiB |"
    echo "|---|---:|---:|---:|---:|---:|"
    local wall peak ratios
    for i in "${!PAIRED_NAMES[@]}"; do
        wall=$(cut -d' ' -f1 "$PAIRED_DATA/$i" | median)
        cpu=$(cut -d' ' -f2 "$PAIRED_DATA/$i" | median)
        peak=$(awk '$3 != "-" { if ($3 > m) m = $3; n++ } END { if (n) printf "%.1f", m / 1024; else print "-" }' "$PAIRED_DATA/$i")
        ratios=$(paired_ratio 0 "$i")
        printf '| %s | %.1f | %.3f | %.1f | %.3f | %s |\n' "${PAIRED_NAMES[$i]}" "$wall" "${ratios% *}" "$cpu" "${ratios#* }" "$peak"
        record "$tag" "${PAIRED_NAMES[$i]}" "$wall" "$cpu" "${ratios% *}" "${ratios#* }" "$peak"
    done
}

paired_failed() {
    echo "${PAIRED_NAMES[$1]} failed in round $2:" >&2
    cat "$PAIRED_DATA/err" >&2
}

# paired_ratio A B: the medians of the per-round ratios B / A of wall and of CPU time, of the last
# paired call's commands with those indexes.
paired_ratio() {
    local f
    for f in 1 2; do
        paste -d' ' "$PAIRED_DATA/$2" "$PAIRED_DATA/$1" | awk -v f="$f" '{ printf "%.4f\n", ($(f + 3) > 0) ? $f / $(f + 3) : 0 }' | median
    done | paste -sd' '
}

# record TAG NAME WALL CPU X_WALL X_CPU PEAK: one row for bench/run's summary.
record() {
    [ -z "${BENCH_RESULTS:-}" ] || (IFS='|' && echo "$*") >>"$BENCH_RESULTS"
}
