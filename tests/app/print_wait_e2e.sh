#!/usr/bin/env bash
# The real program on a virtual X display prints All Data from the action
# bar through a print command that never ends (a fake lp that waits for a
# program of its own). The program must not freeze for ever: an Alt+Q
# pressed during the wait is dropped, not acted on afterwards; after the
# print command's limit of 60 seconds the command is stopped with the
# program it started, a message box says so and PRINT.DAT is gone; then the
# program works as before, and Alt+Q ends it with status 1. Every wait is
# bounded: the whole test takes the limit and a few seconds.
set -euo pipefail
exe=$1

source "$(dirname "$0")/x11.sh"

work=$(mktemp -d)
side=$x11_side # the fake lp and its traces, outside $work
# The fake lp and the program it started are ended even when the test fails.
x11_extra_cleanup='for f in "$side/lp.pid" "$side/child.pid"; do [ -s "$f" ] && kill -9 "$(cat "$f")" 2>/dev/null || true; done; rm -rf "$work"'
x11_start

mkdir "$side/bin"
cat >"$side/bin/lp" <<LP
#!/bin/sh
echo \$\$ > "$side/lp.pid"
sleep 600 &
echo \$! > "$side/child.pid"
wait
LP
chmod 700 "$side/bin/lp"

# Whether process $1 has ended (gone, or a zombie nobody reaped yet).
ended() {
  local state
  state=$(sed -n 's/^[0-9]* (.*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null || true)
  [ -z "$state" ] || [ "$state" = Z ] || [ "$state" = X ]
}

x11_start_program "$work" env PATH="$side/bin:$PATH" "$exe"
window=$(x11_window '^Tallivar v5\.0$') || exit 1
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" alt+p 2>/dev/null || true
sleep 0.5
xdotool key a 2>/dev/null || true
for _ in $(seq 100); do [ -s "$side/child.pid" ] && break; sleep 0.1; done
[ -s "$side/child.pid" ] || fail "All Data did not start the print command"
began=$SECONDS

# During the wait: a request to quit, which must come to nothing.
sleep 1
xdotool key --window "$window" alt+q 2>/dev/null || true
sleep 1
kill -0 "$x11_program" 2>/dev/null || fail "the program ended during the wait"

box=$(for _ in $(seq 75); do
  found=$(xdotool search --name '^Print$' 2>/dev/null | head -1 || true)
  [ -n "$found" ] && { echo "$found"; break; }
  sleep 1
done)
[ -n "$box" ] || fail "no message box within 75 s: the print command was not stopped"
took=$((SECONDS - began))
[ "$took" -ge 55 ] || fail "the print command was stopped after $took s, before its limit"
ended "$(cat "$side/lp.pid")" || fail "the print command is still running"
ended "$(cat "$side/child.pid")" || fail "the program the print command started is still running"
[ ! -e "$work/PRINT.DAT" ] || fail "PRINT.DAT was left behind"

xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --window "$box" Return 2>/dev/null || true
for _ in $(seq 50); do [ -z "$(xdotool search --name '^Print$' 2>/dev/null || true)" ] && break; sleep 0.1; done
sleep 1
kill -0 "$x11_program" 2>/dev/null || fail "the Alt+Q pressed during the wait ended the program afterwards"

x11_quit "$window"
echo "1 passed, 0 failed"
