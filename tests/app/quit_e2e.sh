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
display=:$((200 + $$ % 500))
xvfb=""
prog=""
cleanup() {
  [ -n "$prog" ] && kill "$prog" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X${display#:}" ] || fail "the virtual display did not start"
export DISPLAY=$display

cd "$work"
QT_QPA_PLATFORM=xcb "$exe" >/dev/null 2>&1 &
prog=$!

window=""
for _ in $(seq 150); do
  window=$(xdotool search --name '^Tallivar v5\.0$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the main window did not appear"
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
