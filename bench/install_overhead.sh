#!/usr/bin/env bash
# INSTALL in the window against the command-line front end: the real Setup under Xvfb installs a
# release of one stored file of 1 GiB (big.rar of make_stored_archives) into a folder chosen with
# its directory list and OK, clicked with xdotool; timed from the click to the complete file.
# `rarx x` extracts the same archive into the same folder, timed from its start to the complete
# file. Both start alike: the folder emptied, then DELAY seconds. Paired runs (rarx, Setup, rarx,
# Setup ...) on tmpfs; medians of the wall time and of the CPU time (Setup's from the click), and
# the median of the paired ratios.
# Usage: bench/install_overhead.sh [BUILD_DIR]   (RUNS=9 pairs, DELAY=3; SETUP=another Setup to
# time; knobs in bench/common.sh)
set -euo pipefail
# shellcheck source=../scripts/lib/help.sh
source "$(dirname "$0")/../scripts/lib/help.sh"
answer_help "$0" "$@"
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=common.sh
source "$root/bench/common.sh"
run_on_a_desktop "$@"
bench_setup "$@"
RUNS=${RUNS:-9}
DELAY=${DELAY:-3}
SETUP=$(realpath "${SETUP:-$BUILD/bin/Setup}")
# shellcheck source=../scripts/lib/x11_drive.sh
source "$root/scripts/lib/x11_drive.sh"

need_archives make_stored_archives big.rar
base=$(mktemp -d /dev/shm/zandri-install.XXXXXX)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$base" "$PAIRED_DATA"' EXIT
release=$base/release
out=$release/out
mkdir -p "$out"
cp "$WORK/big.rar" "$release/"
echo "Benchmark release" >"$release/file_id.diz"
echo "One file of 1 GiB." >"$release/zandri.nfo"
# rarx l: size, CRC, name.
IFS=$'\t' read -r bytes _ name < <("$BUILD/bin/rarx" l "$release/big.rar" | head -n 1)

# The target: the list shows the folders from "/" down to the release, then "out"; End and Enter
# open it, OK takes it.
(cd "$release" && exec "$SETUP") >"$base/setup.log" 2>&1 &
pid=$!
wait_until 30 "the installer's window" window_is_visible "$MAIN_CAPTION"
main=$(visible_window "$MAIN_CAPTION")
click_at "$main" "$(dirlist_row_at 0)"
xdotool key --delay 30 End Return
wait_until 10 "the list to open $out" cwd_is "$pid" "$out"
click_at "$main" "$OK_AT"
xdotool mousemove --sync --window "$main" $INSTALL_AT

prepare() { find "$out" -mindepth 1 -delete; }
PAIRED_SELF_TIMED=1 paired install "rarx x" "$BUILD/bin/finish_timer $out/$name $bytes $RARX x $release/big.rar $out" \
    "Setup, INSTALL" "$BUILD/bin/finish_timer --pid $pid $out/$name $bytes xdotool click 1"
