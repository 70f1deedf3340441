#!/usr/bin/env bash
# The real program on a virtual X display: started in an empty directory,
# quit from the action bar with Alt+Q as a user would. It must end with
# status 1 and leave no file behind.
#   quit_e2e.sh EXE
exe=$1
source "$(dirname "$0")/x11.sh"

work=$(mktemp -d)
x11_extra_cleanup='rm -rf "$work"'
x11_start
x11_start_program "$work" "$exe"
window=$(x11_window '^Tallivar v5\.0$') || exit 1
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" alt+q 2>/dev/null || true

for _ in $(seq 100); do kill -0 "$x11_program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$x11_program" 2>/dev/null && fail "the program did not end after Alt+Q"
set +e
wait "$x11_program"
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
left=$(ls -A "$work")
[ -z "$left" ] || fail "files left in the working directory: $left"
echo "1 passed, 0 failed"
