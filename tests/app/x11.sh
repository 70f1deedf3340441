# Shared by the tests that run the real program on a virtual X display:
# sourced, not run. Every wait is bounded; cleanup (on exit) ends what was
# started and removes the folders made.
#   x11_start               Xvfb (1024x768) on a display it picks itself; sets DISPLAY
#   x11_start_program DIR EXE [ARGS...]  the program in DIR, its output kept aside
#   x11_window REGEX        prints the id of the visible window whose name matches
#   x11_wait_gone ID        until window ID is no longer visible
#   x11_wait_focus ID WHAT  until window ID has the keyboard focus (fails: WHAT)
#   x11_key KEYS...         presses keys as a keyboard would (into the focused window)
#   x11_start_a11y_bus      a private session bus and on it the accessibility bus, as
#                           a desktop session has them; sets DBUS_SESSION_BUS_ADDRESS
#   x11_quit ID             Alt+Q to the main window ID: the program must end
#                           within 10 s with status 1
#   fail MESSAGE            ends the test
# The display, the waits for a window and the quit are tools/lib/display.sh's,
# which tools/run uses too.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/display.sh"

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${x11_side:-}" ] && [ -s "$x11_side/output" ]; then
    echo "--- the program's output:" >&2
    cat "$x11_side/output" >&2
  fi
  exit 1
}

command -v Xvfb >/dev/null || fail "Xvfb is not installed"
command -v xdotool >/dev/null || fail "xdotool is not installed"

x11_side=$(mktemp -d) # display number, program output, anything kept outside the data folder
x11_pids=()
x11_cleanup() {
  local i
  # Newest first, each given 5 s to end before it is killed: a process that
  # ignores the request (Orca, once) must not hold the test until its limit.
  for ((i = ${#x11_pids[@]} - 1; i >= 0; i--)); do
    stop_process "${x11_pids[i]}"
  done
  stop_started # the display
  if [ -n "${x11_extra_cleanup:-}" ]; then eval "$x11_extra_cleanup" || true; fi
  rm -rf "$x11_side"
}
trap x11_cleanup EXIT

x11_start() {
  # Xvfb picks a free display itself and writes its number once it accepts
  # connections.
  start_xvfb "$x11_side" || fail "the virtual display did not start"
  # The pointer rests where no window will be: keys go where the focus is,
  # not where the pointer happens to point.
  xdotool mousemove 0 0
}

x11_start_program() {
  local dir=$1
  shift
  (cd "$dir" && QT_QPA_PLATFORM=xcb exec "$@") >"$x11_side/output" 2>&1 &
  x11_program=$!
  x11_pids+=($x11_program)
}

x11_window() {
  wait_for_window "$1" 15 || fail "no window named $1 appeared"
}

x11_wait_gone() {
  for _ in $(seq 150); do
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  fail "window $1 did not go"
}

x11_focus() { xdotool getwindowfocus 2>/dev/null || echo none; }

x11_wait_focus() {
  for _ in $(seq 50); do
    [ "$(x11_focus)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2 (the focus is on $(x11_focus), expected $1)"
}

x11_key() { xdotool key --clearmodifiers "$@"; }

x11_quit() {
  quit_program "$1" "$x11_program" 10 || fail "the program did not end after Alt+Q"
  [ "$QUIT_STATUS" -eq 1 ] || fail "exit status $QUIT_STATUS, expected 1"
}

x11_start_a11y_bus() {
  local launcher=/usr/libexec/at-spi-bus-launcher _
  [ -x "$launcher" ] || fail "at-spi2-core is not installed"
  command -v dbus-daemon >/dev/null || fail "dbus is not installed"
  dbus-daemon --session --nofork --nopidfile --address="unix:tmpdir=$x11_side" --print-address=3 \
    3>"$x11_side/bus" >/dev/null 2>&1 &
  x11_pids+=($!)
  for _ in $(seq 100); do [ -s "$x11_side/bus" ] && break; sleep 0.1; done
  [ -s "$x11_side/bus" ] || fail "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$x11_side/bus")
  export DBUS_SESSION_BUS_ADDRESS
  "$launcher" --launch-immediately >/dev/null 2>&1 &
  x11_pids+=($!)
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 &&
      return 0
    sleep 0.1
  done
  fail "the accessibility bus did not start"
}
