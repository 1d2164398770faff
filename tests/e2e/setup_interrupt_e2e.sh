#!/usr/bin/env bash
# setup_interrupt_e2e.sh SETUP WRITE_BIG_RELEASE ARTEFACTS: the real installer under Xvfb, ended by
# a logout (SIGTERM), Ctrl-C in its terminal (SIGINT) or a closed terminal (SIGHUP) while INSTALL
# writes a large file: nothing of that file is left (a file it was replacing keeps its content),
# and the program ends as the signal ends a program.
# Leaves failure.png and the program's logs in ARTEFACTS on failure. Exit 77: skipped.
# Usage: tests/e2e/setup_interrupt_e2e.sh SETUP WRITE_BIG_RELEASE ARTEFACTS (ctest runs it)
set -euo pipefail
# shellcheck source=../../scripts/lib/help.sh
source "$(dirname "$0")/../../scripts/lib/help.sh"
answer_help "$0" "$@"

setup=$(readlink -f "$1") write_release=$(readlink -f "$2") artefacts=$(readlink -m "$3")
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
under_xvfb "$@"

release=
pid=
finish() {
  local rc=$?
  [ "$rc" -eq 0 ] || show_failure "$artefacts"
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$release" ] && rm -rf "$release"
  exit "$rc"
}
trap finish EXIT
mkdir -p "$artefacts"
rm -f "$artefacts/failure.png" "$artefacts"/*.log

# The file INSTALL is writing: the entry's own name, or the temporary name beside the file it replaces.
writing() {
  if [ "$1" = replacing ]; then
    compgen -G "$release/.unrar-*" >/dev/null
  else
    [ -s "$release/big" ]
  fi
}

# interrupt SIGNAL NUMBER new|replacing
interrupt() {
  local signal=$1 number=$2 kind=$3 status=0
  echo "-- SIG$signal while INSTALL writes a $kind file"
  release=$(mktemp -d /tmp/zandri-interrupt.XXXXXX)
  "$write_release" "$release"
  [ "$kind" = replacing ] && echo "the old content" >"$release/big"
  # As a terminal starts it: a job started in the background of a script would ignore SIGINT.
  (cd "$release" && exec env --default-signal=HUP,INT,TERM "$setup") >"$artefacts/setup-$signal.log" 2>&1 &
  pid=$!
  wait_until 30 "the main window" window_is_visible "$MAIN_CAPTION"
  main=$(visible_window "$MAIN_CAPTION")
  # OK takes the folder the list shows, the release itself.
  click_at "$main" "$OK_AT"
  click_at "$main" "$INSTALL_AT"
  wait_until 60 "INSTALL to write the file" writing "$kind"
  kill -s "$signal" "$pid"
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq $((128 + number)) ] || { echo "Setup ended with $status, not $((128 + number))" >&2; exit 1; }
  local expected="big.rar file_id.diz zandri.nfo"
  [ "$kind" = replacing ] && expected="big $expected"
  local left
  left=$(cd "$release" && ls -A | sort | tr '\n' ' ')
  [ "$left" = "$expected " ] || { echo "left in the release: $left (expected: $expected)" >&2; exit 1; }
  if [ "$kind" = replacing ] && [ "$(cat "$release/big")" != "the old content" ]; then
    echo "the replaced file lost its content" >&2
    exit 1
  fi
  rm -rf "$release"
  release=
}

interrupt TERM 15 new
interrupt INT 2 replacing
interrupt HUP 1 new
