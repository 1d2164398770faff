# What the end-to-end tests share (sourced): the tools they need, the X server they run under, and
# what a failure leaves to look at.

# under_xvfb ARGS...: exits 77 (skipped) when xvfb-run, xdotool, import or a tool named in
# E2E_TOOLS is missing; otherwise runs the calling script again under Xvfb with ARGS, the script's
# own arguments, and, once there, brings the X11 driving helpers.
under_xvfb() {
  local tool
  for tool in xvfb-run xdotool import ${E2E_TOOLS:-}; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is missing (Debian: xvfb xauth xdotool x11-utils imagemagick)"
      exit 77
    fi
  done
  if [ -z "${ZANDRI_E2E_UNDER_XVFB:-}" ]; then
    export ZANDRI_E2E_UNDER_XVFB=1
    # shellcheck source=../../scripts/lib/xvfb_args.sh
    source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb_args.sh"
    exec xvfb-run -a -s "$XVFB_ARGS" bash "$0" "$@"
  fi
  # shellcheck source=../../scripts/lib/x11_drive.sh
  source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/x11_drive.sh"
  unset QT_QPA_PLATFORM
}

# show_failure ARTEFACTS: a screenshot of the screen into ARTEFACTS/failure.png, and the end of
# every log there: what the program said, an abort's reason among it.
show_failure() {
  local artefacts=$1 log
  import -window root "$artefacts/failure.png" 2>/dev/null || true
  echo "failure screenshot: $artefacts/failure.png" >&2
  for log in "$artefacts"/*.log; do
    [ -s "$log" ] && { echo "== $log" >&2; tail -n 20 "$log" >&2; }
  done
}
