#!/usr/bin/env bash
# The real program on a virtual X display: started in an empty directory,
# quit from the action bar with Alt+Q as a user would. It must end with
# status 1 and leave no file behind.
set -euo pipefail
exe=$1

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v Xvfb >/dev/null || fail "Xvfb is not installed"
command -v xdotool >/dev/null || fail "xdotool is not installed"

work=$(mktemp -d)
side=$(mktemp -d) # the display number and the program's messages, outside $work
xvfb=""
prog=""
cleanup() {
  [ -n "$prog" ] && kill "$prog" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work" "$side"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts
# connections, so neither a display left over by another run nor a slow
# start can get in the way.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$side/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 300); do grep -qx '[0-9][0-9]*' "$side/display" 2>/dev/null && break; sleep 0.1; done
grep -qx '[0-9][0-9]*' "$side/display" || fail "the virtual display did not start"
export DISPLAY=:$(cat "$side/display")

cd "$work"
QT_QPA_PLATFORM=xcb "$exe" >"$side/output" 2>&1 &
prog=$!

window=""
for _ in $(seq 150); do
  window=$(xdotool search --name '^Tallivar v5\.0$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { cat "$side/output" >&2; fail "the main window did not appear"; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" alt+q 2>/dev/null || true

for _ in $(seq 100); do kill -0 "$prog" 2>/dev/null || break; sleep 0.1; done
kill -0 "$prog" 2>/dev/null && fail "the program did not end after Alt+Q"
set +e
wait "$prog"
status=$?
set -e
prog=""
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
left=$(ls -A "$work")
[ -z "$left" ] || fail "files left in the working directory: $left"
echo "1 passed, 0 failed"
