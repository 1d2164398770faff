#!/usr/bin/env bash
# setup_e2e.sh SETUP DEMO_RELEASE ARTEFACTS: the real installer under Xvfb, started on a release's
# archive as a file manager starts it, driven by the keyboard and the mouse at its controls' places:
# the directory list and OK choose the target, INSTALL extracts the release there, INFO and ABOUT
# open their windows, EXIT ends the program; without the info file, its error box comes before the
# main window. Also: the frame asked of the window manager, windows destroyed from outside, and
# the one line without a display.
# Leaves main-window.png (and failure.png, setup.log) in ARTEFACTS. Exit 77: skipped.
# Usage: tests/e2e/setup_e2e.sh SETUP DEMO_RELEASE ARTEFACTS (ctest runs it)
set -euo pipefail
# shellcheck source=../../scripts/lib/help.sh
source "$(dirname "$0")/../../scripts/lib/help.sh"
answer_help "$0" "$@"

setup=$(readlink -f "$1") demo_release=$(readlink -f "$2") artefacts=$(readlink -m "$3")
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
E2E_TOOLS="xwininfo xprop" under_xvfb "$@"

# The target is the release's parent, /tmp/zandri-e2e.*. The list shows the folders from "/" down
# to the release, which has no subfolders, scrolled so that the release is on the last full row:
# its parent is on the top row.
work=$(mktemp -d /tmp/zandri-e2e.XXXXXX)
expected=$(mktemp -d /tmp/zandri-e2e-expected.XXXXXX)
release=$work/release
pid=
finish() {
  local rc=$?
  [ "$rc" -eq 0 ] || show_failure "$artefacts"
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work" "$expected"
  exit "$rc"
}
trap finish EXIT

mkdir -p "$artefacts"
rm -f "$artefacts/failure.png"
"$demo_release" "$release" "$expected/tree" >/dev/null

step() { echo "-- $*"; }

step "a path that is not there is refused"
status=0
"$setup" "$work/missing.rar" 2>"$artefacts/refused.log" || status=$?
[ "$status" -eq 2 ] || { echo "Setup on a missing path ended with $status, not 2" >&2; exit 1; }
grep -q "missing.rar" "$artefacts/refused.log"

# only_line FILE TEXT: FILE holds exactly the one line TEXT.
only_line() { [ "$(wc -l <"$1")" -eq 1 ] && [ "$(cat "$1")" = "$2" ]; }

step "without a display: one line and status 1"
status=0
(cd "$release" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$setup") \
  >"$artefacts/no-display.out" 2>"$artefacts/no-display.log" || status=$?
[ "$status" -eq 1 ] || { echo "Setup without a display ended with $status, not 1" >&2; exit 1; }
only_line "$artefacts/no-display.log" \
  "Setup: no display to show the installer on (DISPLAY and WAYLAND_DISPLAY are not set)" ||
  { echo "Setup without a display said:" >&2; cat "$artefacts/no-display.log" >&2; exit 1; }
[ ! -s "$artefacts/no-display.out" ]

step "a display that cannot be reached: one line and status 1"
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done
status=0
(cd "$release" && exec env DISPLAY=":$free" "$setup") 2>"$artefacts/unreachable.log" || status=$?
[ "$status" -eq 1 ] || { echo "Setup on an unreachable display ended with $status, not 1" >&2; exit 1; }
# The reason in brackets is Qt's.
[ "$(wc -l <"$artefacts/unreachable.log")" -eq 1 ] &&
  grep -qx "Setup: no display to show the installer on (.*:$free)" "$artefacts/unreachable.log" ||
  { echo "Setup on an unreachable display said:" >&2; cat "$artefacts/unreachable.log" >&2; exit 1; }

step "start on the release's archive from elsewhere"
(cd / && exec "$setup" "$release/zandri.rar") >"$artefacts/setup.log" 2>&1 &
pid=$!
wait_until 30 "the main window" window_is_visible "$MAIN_CAPTION"
main=$(visible_window "$MAIN_CAPTION")
wait_until 10 "the release to be the current directory" cwd_is "$pid" "$release"
xprop -id "$main" _NET_WM_ICON | grep -q "Icon (32 x 32)" || { echo "the window shows no 32 x 32 icon" >&2; exit 1; }

step "the frame asked of the window manager: title and close box, moved but never sized"
# Motif hints: functions and decorations given; move and close; border and title only.
hints=$(xprop -id "$main" _MOTIF_WM_HINTS)
[ "$hints" = "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0xa, 0x0, 0x0" ] ||
  { echo "the main window asks for another frame: $hints" >&2; exit 1; }
sizes=$(xprop -id "$main" WM_NORMAL_HINTS)
grep -q "minimum size: 401 by 349" <<<"$sizes" && grep -q "maximum size: 401 by 349" <<<"$sizes" ||
  { echo "the main window's size is not fixed: $sizes" >&2; exit 1; }

step "the list has the keyboard at start: Up and Return open the parent, Down and Return the release again"
xdotool key --delay 30 Up Return
wait_until 10 "the list to open $work" cwd_is "$pid" "$work"
xdotool key --delay 30 Down Return
wait_until 10 "the list to open $release" cwd_is "$pid" "$release"

step "double click the list's top row, then OK"
click_at "$main" "$(dirlist_row_at 0)" 2
wait_until 10 "the list to open $work" cwd_is "$pid" "$work"
click_at "$main" "$OK_AT"

step "INSTALL"
click_at "$main" "$INSTALL_AT"
wait_until 60 "the archive's files in $work" tree_matches "$expected/tree" "$work"
# INSTALL runs in the start directory and stays there.
wait_until 10 "the start directory to be current again" cwd_is "$pid" "$release"
[ -x "$work/bin/start.sh" ] || { echo "bin/start.sh lost its execute permission" >&2; exit 1; }
import -window "$main" "$artefacts/main-window.png"

step "INFO and the viewer's OK"
click_at "$main" "$INFO_AT"
wait_until 10 "the info viewer" window_is_visible "$VIEWER_CAPTION"
viewer=$(visible_window "$VIEWER_CAPTION")
xwininfo -id "$viewer" | grep -E 'Absolute|Width|Height'
click_at "$viewer" "$VIEWER_OK_AT"
wait_until 10 "the info viewer to close" window_is_gone "$VIEWER_CAPTION"

step "ABOUT and its OK"
click_at "$main" "$ABOUT_AT"
wait_until 10 "the About window" window_is_visible "$ABOUT_CAPTION"
about=$(visible_window "$ABOUT_CAPTION")
xwininfo -id "$about" | grep -E 'Absolute|Width|Height'
click_at "$about" "$ABOUT_OK_AT"
wait_until 10 "the About window to close" window_is_gone "$ABOUT_CAPTION"

step "EXIT"
click_at "$main" "$EXIT_AT"
wait_until 20 "the program to end" process_ended "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { echo "Setup ended with $status" >&2; exit 1; }

step "without the info file, the viewer's error box shows first; the main window follows once it is closed"
rm "$release/zandri.nfo"
(cd "$release" && exec "$setup") >"$artefacts/setup-without-info.log" 2>&1 &
pid=$!
wait_until 30 "the error box" window_is_visible '^Setup$'
if window_is_visible "$MAIN_CAPTION"; then
  echo "the main window showed before the error box was closed" >&2
  exit 1
fi
xdotool windowfocus --sync "$(visible_window '^Setup$')" key Return
wait_until 30 "the main window after the box" window_is_visible "$MAIN_CAPTION"
click_at "$(visible_window "$MAIN_CAPTION")" "$EXIT_AT"
wait_until 20 "the program to end" process_ended "$pid"
pid=
step "destroyed from outside: the error box counts as closed, the main window ends the program"
(cd "$release" && exec "$setup") >"$artefacts/setup-destroyed.log" 2>&1 &
pid=$!
wait_until 30 "the error box" window_is_visible '^Setup$'
xdotool windowclose "$(visible_window '^Setup$')"
wait_until 30 "the main window after the box" window_is_visible "$MAIN_CAPTION"
xdotool windowclose "$(visible_window "$MAIN_CAPTION")"
wait_until 20 "the program to end" process_ended "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || { echo "Setup ended with $status after its window was destroyed" >&2; exit 1; }
echo "screenshot: $artefacts/main-window.png"
