#!/usr/bin/env bash
# The Rounds List of 1,000,000 rounds opened by the Windows program under
# Wine, against the Linux program on the same display in the same run.
#   wine_roundslist.sh WINDOWS_EXE LINUX_EXE GENDATA [RUNS]   (RUNS: 3)
# GENDATA writes the data (the benchmarks' generator); both programs read
# the same files. Each run starts the program afresh on a virtual X display
# with openbox, waits for its main window, presses Alt+R L (Rounds, List,
# nothing chosen: every round) and times from the key to the moment the
# list is filled and painted and the program idle: the dialog is mapped
# before its list is filled (at its first activation), so the clock stops
# when the program (and, under Wine, its Wine server) has come to rest: at
# the start of the first 300 ms in which they used at most two clock ticks
# of the processor. The programs take turns; prints
# each run, the medians and their ratio. Every wait is bounded; everything
# started is ended by its process id.
set -euo pipefail
windows_exe=$(realpath "$1")
linux_exe=$(realpath "$2")
gendata=$(realpath "$3")
runs=${4:-3}
source "$(dirname "$0")/../tools/lib/display.sh"
source "$(dirname "$0")/../tools/lib/wine.sh"
require_tools Xvfb openbox xdotool xprop wine wineboot wineserver

work=$(mktemp -d)
trap 'wine_cleanup; rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix

"$gendata" "$work/data" --rounds 1000000 --golfers 1000 --courses 1000
wine_make_prefix

now() { date +%s%N; }

# cpu PID... : the processor time the processes used so far, in clock ticks.
cpu() {
  local p total=0
  for p in "$@"; do
    [ -r "/proc/$p/stat" ] || continue
    # utime and stime: fields 14 and 15, after the command in parentheses.
    total=$((total + $(sed -e 's/^.*) //' "/proc/$p/stat" | awk '{print $12 + $13}')))
  done
  echo "$total"
}

# idle_since PID... : waits (up to 60 s) until the processes have used at
# most two clock ticks of the processor in 300 ms (a program at rest still
# wakes for its timers, and so does Wine); prints the time that quiet
# stretch began, to 50 ms.
idle_since() {
  local times=() uses=() n
  for _ in $(seq 1200); do
    times+=("$(now)")
    uses+=("$(cpu "$@")")
    n=${#uses[@]}
    if [ "$n" -gt 6 ] && [ $((uses[n - 1] - uses[n - 7])) -le 2 ]; then
      echo "${times[n - 7]}"
      return
    fi
    sleep 0.05
  done
  echo "${times[-1]}"
}

# one COMMAND... : the milliseconds from Alt+R L to the Rounds List, in ms.
one() {
  wine_display_up "$work/side"
  wine_server_up
  (cd "$work/data" && exec "$@") </dev/null >/dev/null 2>&1 &
  local program=$! main t0 t1 _
  main=$(wait_for_window '^Tallivar v5\.0$' 120) || { echo "no main window" >&2; exit 1; }
  sleep 2
  timeout 10 xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  t0=$(now)
  xdotool key alt+r l
  for _ in $(seq 6000); do
    xdotool search --onlyvisible --name '^Rounds List$' >/dev/null 2>&1 && break
    sleep 0.01
  done
  xdotool search --onlyvisible --name '^Rounds List$' >/dev/null 2>&1 || { echo "no Rounds List" >&2; exit 1; }
  mapped_ms=$((($(now) - t0) / 1000000))
  # The program (wine execs the Windows process in place) and, under Wine,
  # the prefix's own server, which works for it.
  local watched=("$program")
  [ "$1" = wine ] && watched+=("$wine_server")
  t1=$(idle_since "${watched[@]}")
  ms=$(((t1 - t0) / 1000000))
  sleep 1
  xdotool key Escape
  sleep 1
  timeout 10 xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  xdotool key alt+q
  wait_for_end "$program" 20 || stop_process "$program"
  wine_cleanup
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

wine_ms=()
linux_ms=()
for i in $(seq "$runs"); do
  one wine "$windows_exe"
  wine_ms+=("$ms")
  echo "run $i: Wine: the dialog mapped after $mapped_ms ms"
  one env QT_QPA_PLATFORM=xcb "$linux_exe"
  linux_ms+=("$ms")
  echo "run $i: Wine ${wine_ms[-1]} ms, Linux ${linux_ms[-1]} ms (the dialog mapped after $mapped_ms ms)"
done
w=$(median "${wine_ms[@]}")
l=$(median "${linux_ms[@]}")
echo "median: Wine $w ms, Linux $l ms, ratio $(awk -v w="$w" -v l="$l" 'BEGIN {printf "%.2f", (l > 0 ? w / l : 0)}')"
