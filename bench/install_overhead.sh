#!/usr/bin/env bash
# INSTALL in the window against the command-line front end. The real Setup under Xvfb installs a
# release into a folder chosen with its directory list and OK, clicked with xdotool; timed from the
# click to the release's last file complete. `rarx x` extracts the same archive into the same
# folder, timed from its start to the same moment. Both start alike: the folder emptied (and on a
# disk, `sync`), then DELAY seconds. Paired runs (rarx, Setup, rarx, Setup ...); medians of the
# wall time and of the CPU time (Setup's and the X server's from the click; rarx's), and the
# median of the paired ratios.
#
# Releases (RELEASES, both by default): big, one stored file of 1 GiB (big.rar of
# make_stored_archives); many, 20,000 stored files of 40-100 bytes in 50 folders (many.rar of
# make_tiny_archives). File systems (TARGETS, both by default): tmpfs, the release and its target
# in /dev/shm; disk, the same in the disk-backed /tmp, where the installer's default target lands.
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
RELEASES=${RELEASES:-big many}
TARGETS=${TARGETS:-tmpfs disk}
SETUP=$(realpath "${SETUP:-$BUILD/bin/Setup}")
# shellcheck source=../scripts/lib/x11_drive.sh
source "$root/scripts/lib/x11_drive.sh"

# The X server's process, from its lock file: it draws what Setup asks for, so its CPU counts.
display=${DISPLAY#*:}
xserver=$(tr -d ' \n' <"/tmp/.X${display%%.*}-lock")
kill -0 "$xserver"

[[ " $RELEASES " != *" big "* ]] || need_archives make_stored_archives big.rar
[[ " $RELEASES " != *" many "* ]] || need_archives make_tiny_archives many.rar
base=
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; [ -z "$base" ] || rm -rf "$base"; rm -rf "$PAIRED_DATA"' EXIT

# install_case RELEASE TARGET: one table of paired runs.
install_case() {
    local release_name=$1 target=$2 parent
    case $target in
    tmpfs) parent=/dev/shm ;;
    disk) parent=/tmp ;;
    *) echo "unknown target $target" >&2 && exit 2 ;;
    esac
    base=$(mktemp -d "$parent/zandri-install.XXXXXX")
    local release=$base/release
    out=$release/out
    mkdir -p "$out"
    cp "$WORK/$release_name.rar" "$release/"
    echo "Benchmark release" >"$release/file_id.diz"
    echo "The $release_name release." >"$release/zandri.nfo"
    # rarx l: size, CRC, name; the last entry is the last file written.
    local bytes name
    IFS=$'\t' read -r bytes _ name < <("$BUILD/bin/rarx" l "$release/$release_name.rar" | tail -n 1)

    # The target: the list shows the folders from "/" down to the release, then "out"; End and
    # Enter open it, OK takes it.
    (cd "$release" && exec "$SETUP") >"$base/setup.log" 2>&1 &
    pid=$!
    wait_until 30 "the installer's window" window_is_visible "$MAIN_CAPTION"
    local main
    main=$(visible_window "$MAIN_CAPTION")
    click_at "$main" "$(dirlist_row_at 0)"
    xdotool key --delay 30 End Return
    wait_until 10 "the list to open $out" cwd_is "$pid" "$out"
    click_at "$main" "$OK_AT"
    xdotool mousemove --sync --window "$main" $INSTALL_AT

    if [ "$target" = disk ]; then
        prepare() { find "$out" -mindepth 1 -delete && sync; }
    else
        prepare() { find "$out" -mindepth 1 -delete; }
    fi
    local tag=install-$release_name-$target
    echo "#### $release_name.rar ($(du -sh "$release/$release_name.rar" | cut -f1)) into $target ($(df --output=fstype "$out" | tail -1))"
    PAIRED_SELF_TIMED=1 paired "$tag" \
        "rarx x" "$BUILD/bin/finish_timer $out/$name $bytes $RARX x $release/$release_name.rar $out" \
        "Setup, INSTALL" "$BUILD/bin/finish_timer --pid $pid --pid $xserver $out/$name $bytes xdotool click 1"
    # The fourth and fifth figures of Setup's runs: its own CPU and the X server's.
    local setup_cpu x_cpu
    setup_cpu=$(cut -d' ' -f4 "$PAIRED_DATA/1" | median)
    x_cpu=$(cut -d' ' -f5 "$PAIRED_DATA/1" | median)
    echo
    echo "Of Setup's CPU (medians): Setup $setup_cpu ms, the X server $x_cpu ms."
    record "$tag" "Setup alone" - "$setup_cpu" - - -
    record "$tag" "X server" - "$x_cpu" - - -

    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    rm -rf "$base"
    base=
}

for release_name in $RELEASES; do
    for target in $TARGETS; do
        install_case "$release_name" "$target"
    done
done
