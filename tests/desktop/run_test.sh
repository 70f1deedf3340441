#!/usr/bin/env bash
# tools/run without a display, as on a server reached over ssh: while other
# programs hold VNC ports, it prints a port where its own VNC server answers
# and asks for a password; the program starts without a warning about its
# runtime folder, under a window manager that gives the main window and a
# dialog a title bar; quitting the program ends the run and everything it
# started.
#   run_test.sh SOURCE-DIR PROGRAM
set -euo pipefail
source_dir=$1
exe=$2
source "$source_dir/tools/lib/display.sh"

require_tools python3 xdotool xprop || exit 1
work=$(mktemp -d)
trap 'stop_started; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/run.out" ] && cat "$work/run.out" >&2; exit 1; }

# Other programs hold the first free port from 5900 on, where the VNC
# server would look first, and 5957, the one tools/run once always took.
python3 -c '
import socket, sys, time
held = []
def hold(port):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
        s.listen()
        held.append((port, s))
        return True
    except OSError:
        s.close()
        return False
next(p for p in range(5900, 5957) if hold(p))
hold(5957)
print(" ".join(str(p) for p, _ in held), flush=True)
time.sleep(120)' >"$work/held" &
started $!
for _ in $(seq 100); do [ -s "$work/held" ] && break; sleep 0.1; done
read -r -a held <"$work/held" || fail "could not hold a port"

(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$source_dir/tools/run" --program "$exe" "$work/data") \
  >"$work/run.out" 2>&1 &
run=$!
started $run
port=""
for _ in $(seq 300); do
  port=$(sed -n 's/^Connect a VNC viewer to 127\.0\.0\.1:\([0-9][0-9]*\) .*/\1/p' "$work/run.out")
  [ -n "$port" ] && break
  kill -0 "$run" 2>/dev/null || break
  sleep 0.1
done
[ -n "$port" ] || fail "tools/run named no VNC port"
for p in "${held[@]}"; do
  [ "$port" != "$p" ] || fail "tools/run names port $port, which another program holds"
done

# The named port speaks VNC and offers one way in: a password (security
# type 2), never none (type 1).
exec 3<>"/dev/tcp/127.0.0.1/$port" || fail "nothing listens on port $port"
read -r -t 5 greeting <&3 || true
[[ $greeting == "RFB "* ]] || fail "port $port does not answer as a VNC server: '$greeting'"
printf '%s\n' "$greeting" >&3
security=$(timeout 5 head -c 2 <&3 | od -An -tu1 | xargs) || true
exec 3>&-
[ "$security" = "1 2" ] || fail "the VNC server offers security types '$security', not only a password"

display=$(sed -n 's/.* virtual display \(:[0-9][0-9]*\)\.$/\1/p' "$work/run.out")
[ -n "$display" ] || fail "tools/run named no display"
export DISPLAY=$display

# has_title_bar WINDOW : waits at most 5 s for the window manager to frame
# the window with a title bar, 10 pixels high at least, above it.
has_title_bar() {
  local top _
  for _ in $(seq 50); do
    top=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
    [ -n "$top" ] && [ "$top" -ge 10 ] && return 0
    sleep 0.1
  done
  return 1
}

main=$(wait_for_window '^Tallivar v5\.0$' 30) || fail "the main window did not appear"
has_title_bar "$main" || fail "the main window has no title bar"

xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --window "$main" alt+g
sleep 0.3
xdotool key --window "$main" a
dialog=$(wait_for_window '^Golfer Addition$') || fail "Golfer, Add showed no dialog"
has_title_bar "$dialog" || fail "the dialog has no title bar"
xdotool key --window "$dialog" Escape 2>/dev/null || true
wait_for_no_window '^Golfer Addition$' || fail "Escape did not close the dialog"

quit_program "$main" "$run" || fail "tools/run did not end after the program quit"
[ "$QUIT_STATUS" -eq 0 ] || fail "tools/run ended with status $QUIT_STATUS"
grep -q '^Tallivar ended normally\.$' "$work/run.out" || fail "tools/run did not report a normal end"
if grep -q 'XDG_RUNTIME_DIR' "$work/run.out"; then fail "a warning about XDG_RUNTIME_DIR"; fi
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then fail "port $port still listens after the run"; fi
if xprop -root >/dev/null 2>&1; then fail "the virtual display $DISPLAY outlived the run"; fi
echo "1 passed, 0 failed"
