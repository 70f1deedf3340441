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
x11_quit "$window"
left=$(ls -A "$work")
[ -z "$left" ] || fail "files left in the working directory: $left"
echo "1 passed, 0 failed"
