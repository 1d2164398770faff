# Driving the installer's windows from outside under X11 (sourced by scripts/demo and the
# end-to-end test). Every wait polls an observable state with a bounded timeout.

# The places of the main window's controls, in client coordinates.
readonly MAIN_CAPTION='^Zandri Installer 1998'
readonly INSTALL_AT='99 197'
readonly INFO_AT='99 232'
readonly ABOUT_AT='99 266'
readonly EXIT_AT='99 300'
readonly OK_AT='341 300'
readonly DIRLIST_X=290
readonly DIRLIST_TOP=192
readonly DIRLIST_ROW=16
# The OK buttons of the viewer and of the About window.
readonly VIEWER_CAPTION='^ZANDRI\.NFO$'
readonly VIEWER_OK_AT='482 226'
readonly ABOUT_CAPTION='^About$'
readonly ABOUT_OK_AT='240 91'

# wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; fails after SECONDS.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    if ((SECONDS >= deadline)); then
      echo "timed out after ${seconds}s waiting for: $what" >&2
      return 1
    fi
    sleep 0.1
  done
}

# visible_window REGEX: prints the id of a mapped window whose name matches, fails when none.
visible_window() {
  local id
  id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
  [ -n "$id" ] && echo "$id"
}

window_is_visible() { visible_window "$1" >/dev/null; }
window_is_gone() { ! window_is_visible "$1"; }

# click_at WINDOW "X Y" [COUNT]: clicks the left button at a place of the window's client area.
click_at() {
  local window=$1 count=${3:-1} x y
  read -r x y <<<"$2"
  # A pointer already on the spot never moves, and --sync would wait for it until xdotool gives up.
  xdotool mousemove --window "$window" $((x + 1)) $((y + 1))
  xdotool mousemove --sync --window "$window" "$x" "$y" click --repeat "$count" --delay 120 1
}

# The row's middle in the directory list (0 = the top row shown).
dirlist_row_at() { echo "$DIRLIST_X $((DIRLIST_TOP + 2 + DIRLIST_ROW * $1 + DIRLIST_ROW / 2))"; }

# cwd_is PID DIR: the process's current directory is DIR.
cwd_is() { [ "$(readlink "/proc/$1/cwd")" = "$(readlink -f "$2")" ]; }

process_ended() { ! kill -0 "$1" 2>/dev/null; }

# tree_matches EXPECTED ACTUAL: every file and folder of EXPECTED is in ACTUAL with the same bytes.
tree_matches() {
  local expected=$1 actual=$2 path
  while IFS= read -r -d '' path; do
    if [ -d "$expected/$path" ]; then
      [ -d "$actual/$path" ] || return 1
    else
      cmp -s "$expected/$path" "$actual/$path" || return 1
    fi
  done < <(cd "$expected" && find . -mindepth 1 -print0)
}
