# --help of the repository's scripts (sourced by each): the script's opening comment says what it
# does and how it is called, with a "Usage:" line.

# answer_help SCRIPT ARGS...: with --help or -h as the first of ARGS, prints SCRIPT's opening
# comment and ends the script with status 0.
answer_help() {
  case ${2:-} in
    --help | -h)
      awk 'NR == 1 { next } !/^#/ { exit } /^# shellcheck/ { next } { sub(/^# ?/, ""); print }' "$1"
      exit 0
      ;;
  esac
}
