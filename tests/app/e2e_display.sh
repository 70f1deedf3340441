# Shared by the end-to-end tests of the real program (sourced): a virtual X
# display of its own, cleaned up on exit, and waits that are all bounded.
#   e2e_start DIR      starts Xvfb and exports DISPLAY; DIR keeps its number
#   e2e_window TITLE   prints the id of the first window named TITLE (an
#                      extended regular expression), waiting up to 15 s
#   e2e_quit WINDOW    Alt+Q to the main window: the program ($prog) must
#                      end within 10 s with status 1
#   e2e_cleanup        stops what e2e_start and the caller (e2e_pids) started
# fail MESSAGE ends the test.
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v Xvfb >/dev/null || fail "Xvfb is not installed"
command -v xdotool >/dev/null || fail "xdotool is not installed"

e2e_pids=()
e2e_cleanup() {
  local pid
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}

# Xvfb picks a free display itself and writes its number once it accepts
# connections, so neither a display left over by another run nor a slow
# start can get in the way.
e2e_start() {
  local side=$1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$side/display" >/dev/null 2>&1 &
  e2e_pids+=($!)
  for _ in $(seq 300); do grep -qx '[0-9][0-9]*' "$side/display" 2>/dev/null && break; sleep 0.1; done
  grep -qx '[0-9][0-9]*' "$side/display" || fail "the virtual display did not start"
  export DISPLAY=:$(cat "$side/display")
}

e2e_window() {
  local window=""
  for _ in $(seq 150); do
    window=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}

e2e_quit() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --window "$1" alt+q 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$prog" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$prog" 2>/dev/null && fail "the program did not end after Alt+Q"
  local status
  set +e
  wait "$prog"
  status=$?
  set -e
  prog=""
  [ "$status" -eq 1 ] || fail "exit status $status, expected 1"
}
