#!/usr/bin/env bash
# Every program and script of the repository answers --help (and -h) with its usage on standard
# output and status 0, without a display, and writes nothing: run in an empty folder, which must
# stay empty.
# Usage: tests/e2e/programs_help_test.sh PROGRAM...   (ctest runs it with every program)
set -uo pipefail
# shellcheck source=../../scripts/lib/help.sh
source "$(dirname "$0")/../../scripts/lib/help.sh"
answer_help "$0" "$@"

failed=0
work=$(mktemp -d /tmp/zandri-help.XXXXXX)
trap 'rm -rf "$work"' EXIT
for program in "$@"; do
  for option in --help -h; do
    rm -rf "$work/cwd" && mkdir "$work/cwd"
    status=0
    # A program that took the option for something else must not run on: the whole group is killed.
    (cd "$work/cwd" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
      timeout --kill-after=5 30 "$program" "$option") >"$work/out" 2>"$work/err" </dev/null || status=$?
    problem=
    if [ "$status" -ne 0 ]; then
      problem="ended with status $status"
    elif ! grep -qi '^ *usage:' "$work/out"; then
      problem="printed no usage line on standard output"
    elif [ -n "$(ls -A "$work/cwd")" ]; then
      problem="wrote into its folder: $(ls -A "$work/cwd" | head -n 3 | tr '\n' ' ')"
    fi
    if [ -n "$problem" ]; then
      echo "FAIL: $program $option $problem" >&2
      sed 's/^/  | /' "$work/out" "$work/err" | head -n 10 >&2
      failed=1
    else
      echo "ok: $program $option"
    fi
  done
done
exit "$failed"
