#!/usr/bin/env bash
# A round list of 1,000,000 rows scrolled by dragging its thumb with the
# mouse: the Rounds List dialog of the Win32 window backend (thumbdrag.exe)
# under Wine on a virtual X display with a window manager, its thumb
# dragged by xdotool to the middle of the track, to the bottom and back to
# the top. The rows shown must be those there: about row 500,000, the last
# page, row 0. A scroll message carries only 16 bits of the position, so
# a list that took it from there would stop or wrap below 65,536. Every
# wait is bounded; the program, Wine's server, the window manager and the
# display are ended by their process ids.
#   thumb_drag.sh THUMBDRAG_EXE
set -euo pipefail
exe=$(realpath "$1")
source "$(dirname "$0")/wine_x11.sh"
wine_display_up "$x11_side/display" || fail "the virtual display did not start"
wine_server_up || fail "Wine did not start a program"

output=$x11_side/output
x11_start_program "$work" wine "$exe"
dialog=$(wait_for_window '^Rounds List$' 120) || fail "the Rounds List did not appear"
# The program's lines as written (Wine ends them with CR LF).
said() { tr -d '\r' <"$output"; }
for _ in $(seq 100); do said | grep -q '^rows ' && break; sleep 0.1; done
said | grep -qx 'rows 1000000' || fail "the list was not filled with 1,000,000 rows"

# last_report : the newest "top ..." line's fields into top, thumb_top,
# thumb_bottom, track_top, track_bottom, bar_x.
last_report() {
  local line
  line=$(said | grep '^top ' | tail -1)
  [ -n "$line" ] || return 1
  read -r _ top _ thumb_top thumb_bottom _ track_top track_bottom _ bar_x <<<"$line"
}
for _ in $(seq 100); do last_report && break; sleep 0.1; done
last_report || fail "the program reported no scroll bar"
[ "$top" -eq 0 ] || fail "the list opened at row $top, not at the top"
echo "scroll bar: track $track_top-$track_bottom at x $bar_x, thumb $thumb_top-$thumb_bottom"

# shows LOW HIGH : waits (at most 10 s) for the top row to be within
# LOW..HIGH; false if it does not come.
shows() {
  local _
  for _ in $(seq 100); do
    last_report
    [ "$top" -ge "$1" ] && [ "$top" -le "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# drag WHERE LOW HIGH : presses the thumb in its middle, moves the pointer
# in steps to WHERE (middle: the track's middle; bottom, top: past the
# track's ends) and lets go; the top row must be within LOW..HIGH both
# while the thumb is held there and after.
drag() {
  local where=$1 low=$2 high=$3 y from step n=8
  timeout 10 xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
  sleep 1 # where the window manager leaves the dialog
  last_report
  case $where in
    middle) y=$(((track_top + track_bottom) / 2)) ;;
    bottom) y=$((track_bottom + 40)) ;;
    top) y=$((track_top - 40)) ;;
  esac
  from=$(((thumb_top + thumb_bottom) / 2))
  xdotool mousemove "$bar_x" "$from"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  for step in $(seq "$n"); do
    xdotool mousemove "$bar_x" $((from + (y - from) * step / n))
    sleep 0.1
  done
  if ! shows "$low" "$high"; then
    xdotool mouseup 1
    fail "the thumb held at the $where shows row $top at the top, not one of $low..$high"
  fi
  echo "held at the $where: the top row is $top"
  xdotool mouseup 1
  sleep 0.5
  shows "$low" "$high" || fail "the thumb let go at the $where shows row $top at the top, not one of $low..$high"
  echo "let go at the $where: the top row is $top (thumb $thumb_top-$thumb_bottom)"
}

# The thumb's middle at the track's middle is the middle of the rows; a
# pixel of the track is some 5,000 rows, so the middle is taken within
# 3%. Past the track's end the list shows its last page.
drag middle 470000 530000
drag bottom 999900 999999
drag top 0 0

timeout 10 xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
x11_key Escape
wait_for_end "$x11_program" 20 || fail "the program did not end after Escape"
echo "the thumb dragged to the middle, the bottom and the top shows the rows there"
