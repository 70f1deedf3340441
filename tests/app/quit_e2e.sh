#!/usr/bin/env bash
# The real program on a virtual X display: started in an empty directory,
# quit from the action bar with Alt+Q as a user would. It must end with
# status 1 and leave no file behind.
set -euo pipefail
exe=$1

source "$(dirname "$0")/e2e_display.sh"

work=$(mktemp -d)
side=$(mktemp -d) # the display number and the program's messages, outside $work
prog=""
cleanup() {
  [ -n "$prog" ] && kill "$prog" 2>/dev/null || true
  e2e_cleanup
  rm -rf "$work" "$side"
}
trap cleanup EXIT
e2e_start "$side"

cd "$work"
QT_QPA_PLATFORM=xcb "$exe" >"$side/output" 2>&1 &
prog=$!

window=$(e2e_window '^Tallivar v5\.0$')
[ -n "$window" ] || { cat "$side/output" >&2; fail "the main window did not appear"; }
e2e_quit "$window"
left=$(ls -A "$work")
[ -z "$left" ] || fail "files left in the working directory: $left"
echo "1 passed, 0 failed"
