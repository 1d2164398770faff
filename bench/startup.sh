#!/usr/bin/env bash
# Start-up: from the exec to the X server's map event of the main window, Setup (started in a demo
# release, as a user starts it) against a minimal Qt Widgets program that shows one window of the
# same size. Paired runs (minimal, Setup, minimal, Setup ...) under one Xvfb; medians of the wall
# time and of the CPU time the process had used by the map event, and their ratios.
# Usage: bench/startup.sh [BUILD_DIR]   (RUNS=21 pairs by default; SETUP=another Setup to time,
# for example an older build's, with this build's tools)
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
run_on_a_desktop "$@"
BUILD=$(realpath "${1:-build}")
RUNS=${RUNS:-21}
SETUP=$(realpath "${SETUP:-$BUILD/bin/Setup}")

work=$(mktemp -d /tmp/zandri-startup.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$BUILD/bin/demo_release" "$work/release" >/dev/null
cd "$work/release"

# One start: prints "wall_ms cpu_ms". The watcher's own connection to a busy display may fail
# (status 2); it is tried again.
start() {
    local attempt times
    for attempt in 1 2 3; do
        if times=$("$BUILD/bin/map_timer" --size 401x349 "$1" 2>>"$work/errors"); then
            echo "$times"
            return 0
        elif [ $? -ne 2 ]; then
            break
        fi
    done
    cat "$work/errors" >&2
    return 1
}

# The first start of each fills the page cache and the font caches; it is not counted.
start "$BUILD/bin/minimal_window" >/dev/null
start "$SETUP" >/dev/null
for _ in $(seq "$RUNS"); do
    start "$BUILD/bin/minimal_window" >>"$work/minimal"
    start "$SETUP" >>"$work/setup"
done
pair_table "minimal Qt window" "$work/minimal" Setup "$work/setup" "$RUNS"
