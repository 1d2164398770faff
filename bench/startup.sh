#!/usr/bin/env bash
# Start-up: from the exec to the X server's map event of the main window, Setup (started in a demo
# release, as a user starts it) against two minimal Qt Widgets programs showing one window of the
# same size: an empty one, and one with a caption (which pays for fontconfig and a font engine as
# any window with text does). Paired runs (minimal, caption, Setup, minimal ...) under one Xvfb;
# medians of the wall time and of the CPU time the process had used by the map event, and of the
# ratios within each round.
# Usage: bench/startup.sh [BUILD_DIR]   (RUNS=21 rounds, DELAY=1; SETUP=another Setup to time,
# for example an older build's, with this build's tools; BEFORE=an older Setup timed in the same
# rounds, after this one, for a before/after pair that met the same load; knobs in bench/common.sh)
set -euo pipefail
# shellcheck source=../scripts/lib/help.sh
source "$(dirname "$0")/../scripts/lib/help.sh"
answer_help "$0" "$@"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
run_on_a_desktop "$@"
bench_setup "$@"
RUNS=${RUNS:-21}
DELAY=${DELAY:-1}
SETUP=$(realpath "${SETUP:-$BUILD/bin/Setup}")
# Resolved before the run moves into its release.
BEFORE=${BEFORE:+$(realpath "$BEFORE")}

release=$PAIRED_DATA/release
"$BUILD/bin/demo_release" "$release" >/dev/null
cd "$release"

# One start, printing "wall_ms cpu_ms". The watcher's own connection to a busy display may fail
# (status 2); it is tried again.
start() {
    echo "for attempt in 1 2 3; do $BUILD/bin/map_timer --size 401x349 $1 && exit 0; s=\$?; [ \$s -eq 2 ] || exit \$s; done; exit 2"
}

# The first start of each fills the page cache and the font caches; it is not counted.
programs=("$BUILD/bin/minimal_window" "$BUILD/bin/minimal_window Install" "$SETUP")
[ -z "$BEFORE" ] || programs+=("$BEFORE")
for program in "${programs[@]}"; do
    sh -c "$(start "$program")" >/dev/null
done
export PAIRED_SELF_TIMED=1
rounds=("minimal window" "$(start "$BUILD/bin/minimal_window")"
    "caption window" "$(start "$BUILD/bin/minimal_window Install")"
    Setup "$(start "$SETUP")")
[ -z "$BEFORE" ] || rounds+=("Setup before" "$(start "$BEFORE")")
paired startup "${rounds[@]}"
ratios=$(paired_ratio 1 2)
printf '| Setup / caption window, median of the paired ratios | | %.3f | | %.3f | |\n' ${ratios}
if [ -n "$BEFORE" ]; then
    before=$(paired_ratio 3 2)
    printf '| Setup / Setup before, median of the paired ratios | | %.3f | | %.3f | |\n' ${before}
fi
record startup-caption Setup - - "${ratios% *}" "${ratios#* }" -
