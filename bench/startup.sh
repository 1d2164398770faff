#!/usr/bin/env bash
# Start-up: from the exec to the X server's map event of the main window, Setup (started in a demo
# release, as a user starts it) against a minimal Qt Widgets program that shows one window of the
# same size. Paired runs (minimal, Setup, minimal, Setup ...) under one Xvfb; medians of the wall
# time and of the CPU time the process had used by the map event, and their ratios.
# Usage: bench/startup.sh [BUILD_DIR]   (RUNS=21 pairs by default; SETUP=another Setup to time,
# for example an older build's, with this build's tools)
set -euo pipefail
BUILD=$(realpath "${1:-build}")
RUNS=${RUNS:-21}
SETUP=$(realpath "${SETUP:-$BUILD/bin/Setup}")
# A display, and a session bus as a desktop has: without one, the first program to ask for it (Qt's
# accessibility bridge) spends its time looking for a way to launch one.
if [ -z "${ZANDRI_BENCH_UNDER_XVFB:-}" ]; then
    export ZANDRI_BENCH_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash "$0" "$@"
fi
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/zandri-runtime.XXXXXX)}

work=$(mktemp -d /tmp/zandri-startup.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$BUILD/bin/demo_release" "$work/release" >/dev/null
cd "$work/release"

# One start: prints "wall_ms cpu_ms".
start() { "$BUILD/bin/map_timer" --size 401x349 "$1" 2>/dev/null; }

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# The first start of each fills the page cache and the font caches; it is not counted.
start "$BUILD/bin/minimal_window" >/dev/null
start "$SETUP" >/dev/null
for _ in $(seq "$RUNS"); do
    start "$BUILD/bin/minimal_window" >>"$work/minimal"
    start "$SETUP" >>"$work/setup"
done

declare -A wall cpu
for p in minimal setup; do
    wall[$p]=$(cut -d' ' -f1 "$work/$p" | median)
    cpu[$p]=$(cut -d' ' -f2 "$work/$p" | median)
done
# The median of the ratios within each pair: both runs of a pair met the same load on the machine.
paired() { paste -d' ' "$work/setup" "$work/minimal" | awk -v f="$1" '{printf "%.4f\n", $f / $(f + 2)}' | median; }
fmt() { awk -v a="$1" 'BEGIN {printf "%.2f", a}'; }
echo "| program | wall ms (median of $RUNS) | CPU ms (median) |"
echo "|---|---:|---:|"
echo "| minimal Qt window | ${wall[minimal]} | ${cpu[minimal]} |"
echo "| Setup | ${wall[setup]} | ${cpu[setup]} |"
echo "| Setup / minimal, median of the paired ratios | $(fmt "$(paired 1)") | $(fmt "$(paired 2)") |"
