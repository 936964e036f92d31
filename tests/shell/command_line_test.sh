#!/usr/bin/env bash
# The real program without a display: a wrong command line is told with the
# usage and status 1, help and the version print with status 0, before the
# toolkit looks for a display.
set -uo pipefail
program=$1
failed=0
check() {
  local status=$1 text=$2
  shift 2
  local out code
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" "$@" 2>&1)
  code=$?
  if [ "$code" -ne "$status" ] || [[ "$out" != *"$text"* ]]; then
    echo "pellora $*: status $code (wanted $status), printed:"
    echo "$out"
    failed=1
  fi
}
check 1 "Unknown option 'bogus'" --bogus
check 1 "Only one file or directory can be given." a b
check 1 "Usage:" a b
check 1 "Unknown option 'bogus'" -platform xcb --bogus
check 1 "Only one file or directory can be given." -style=fusion -reverse a b
check 0 "[FILE | DIRECTORY]" --help
check 0 "pellora " --version
exit "$failed"
