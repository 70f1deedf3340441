# shellcheck shell=bash
# Shared by tools/run and the tests that run the program on a virtual
# display: starting the display, waiting within bounds for windows and
# processes, and ending at exit what was started. Sourced, not run.

# The processes a script started that must end with it; `started PID` adds
# one, stop_started ends them.
STARTED_PIDS=()
started() {
  STARTED_PIDS+=("$1")
}

# stop_process PID : ends a process, waiting at most 5 s before it is
# killed outright.
stop_process() {
  kill "$1" 2>/dev/null || return 0
  wait_for_end "$1" 5 || kill -9 "$1" 2>/dev/null || true
}

# stop_started : ends the started processes, newest first (the program
# before its display), so that their ports and displays are free again.
stop_started() {
  local i
  for ((i = ${#STARTED_PIDS[@]} - 1; i >= 0; i--)); do
    stop_process "${STARTED_PIDS[i]}"
  done
  STARTED_PIDS=()
}

# require_tools COMMAND... : fails, naming it, when a command is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "FAIL: $tool is not installed" >&2
      return 1
    }
  done
}

# start_xvfb DIR [WIDTHxHEIGHT] : starts Xvfb (default 1024x768) on a
# display number it picks itself and waits (at most 30 s) until it accepts
# connections; exports DISPLAY. DIR, a private folder, receives the display
# number.
start_xvfb() {
  local side=$1 size=${2:-1024x768} _
  rm -f "$side/display"
  # -noreset: an X server resets when its last client leaves, and refuses
  # connections while it does; a program started just after a short-lived
  # client (xdotool) was seen to find no display.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$side/display" >/dev/null 2>&1 &
  started $!
  for _ in $(seq 300); do
    grep -qx '[0-9][0-9]*' "$side/display" 2>/dev/null && break
    sleep 0.1
  done
  grep -qx '[0-9][0-9]*' "$side/display" 2>/dev/null || return 1
  DISPLAY=:$(cat "$side/display")
  export DISPLAY
}

# private_runtime_dir DIR : makes DIR a private runtime folder (mode 700) and
# exports it as XDG_RUNTIME_DIR, as a desktop session would.
private_runtime_dir() {
  mkdir -p "$1"
  chmod 700 "$1"
  export XDG_RUNTIME_DIR=$1
}

# wait_for_window REGEX [SECONDS] : prints the id of a shown window whose
# name matches REGEX (xdotool's matching, which ignores case), waiting at
# most SECONDS (default 15); fails when none comes.
wait_for_window() {
  local pattern=$1 limit=${2:-15} id _
  for _ in $(seq $((limit * 10))); do
    id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# wait_for_no_window REGEX [SECONDS] : waits at most SECONDS (default 5)
# until no shown window's name matches REGEX; fails while one does.
wait_for_no_window() {
  local pattern=$1 limit=${2:-5} _
  for _ in $(seq $((limit * 10))); do
    xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# wait_for_end PID [SECONDS] : waits at most SECONDS (default 10) for the
# process to end; fails while it still runs.
wait_for_end() {
  local pid=$1 limit=${2:-10} _
  for _ in $(seq $((limit * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$pid" 2>/dev/null
}

# quit_program WINDOW PID [SECONDS] : quits from the main window's action
# bar (Alt+Q) as a user would, and waits at most SECONDS (default 15) for
# PID, a child of this shell, to end; its exit status is then in
# QUIT_STATUS. Fails while it still runs.
quit_program() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --window "$1" alt+q 2>/dev/null || true
  wait_for_end "$2" "${3:-15}" || return 1
  QUIT_STATUS=0
  wait "$2" || QUIT_STATUS=$?
}
