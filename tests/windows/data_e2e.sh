#!/usr/bin/env bash
# The Windows program writes what the Linux one writes: both are typed
# through the same golfer, course and round with xdotool on a virtual X
# display with a window manager (openbox), the Windows one under Wine in a
# prefix of this test's own, and their three data files must be the same
# byte for byte. Every wait is bounded; the programs, Wine's server, the
# window manager and the display are ended by their process ids.
#   data_e2e.sh WINDOWS_EXE LINUX_EXE
set -euo pipefail
windows_exe=$(realpath "$1")
linux_exe=$(realpath "$2")
source "$(dirname "$0")/wine_x11.sh" xwininfo cmp od

# The focus is on the main window at start and goes back to it once a
# dialog has closed, as a user typing on expects.
back_to_main() {
  x11_wait_focus "$1" "$3: the focus did not come back to the main window after $2"
}

# A dialog without a title bar has no name to wait for: the focus leaving
# the main window for another window shows it.
wait_focus_away() {
  local main=$1 what=$2 focus _
  for _ in $(seq 150); do
    focus=$(x11_focus)
    if [ "$focus" != "$main" ] && [ "$focus" != none ] &&
      xwininfo -id "$focus" 2>/dev/null | grep -q IsViewable; then
      return 0
    fi
    sleep 0.1
  done
  fail "$what did not take the focus"
}

typed() { xdotool type --delay 40 "$1"; }

# run NAME DIR COMMAND... : types the records into a program started in DIR.
run() {
  local name=$1 dir=$2 main dialog
  shift 2
  mkdir -p "$dir"
  x11_start_program "$dir" "$@"
  # Wine's first window in a new prefix takes a while on a busy machine.
  main=$(wait_for_window '^Tallivar v5\.0$' 60) || fail "$name: no main window appeared"
  echo "$name: the main window is $main"
  back_to_main "$main" "start-up" "$name"

  x11_key alt+g a
  dialog=$(x11_window '^Golfer Addition$')
  x11_wait_focus "$dialog" "$name: Golfer Addition has no focus"
  typed "Ann"
  x11_key Tab
  typed "Lee"
  x11_key Tab Return
  x11_wait_gone "$dialog"
  back_to_main "$main" "Golfer Addition" "$name"

  x11_key alt+g c
  dialog=$(x11_window '^Golfer Choose$')
  x11_wait_focus "$dialog" "$name: Golfer Choose has no focus"
  x11_key Down Return
  x11_wait_gone "$dialog"
  back_to_main "$main" "Golfer Choose" "$name"

  # Rating, slope, length and the pars fill their fields and move on by
  # themselves; after the last par the focus is on OK.
  x11_key alt+c a
  dialog=$(x11_window '^Course Addition$')
  x11_wait_focus "$dialog" "$name: Course Addition has no focus"
  typed "Pine Hills"
  x11_key Tab
  typed "70.51136100443453445434453544"
  x11_key Return
  x11_wait_gone "$dialog"
  back_to_main "$main" "Course Addition" "$name"

  # The scores move on by themselves too; the date proposed is today's.
  x11_key alt+r a
  wait_focus_away "$main" "$name: Round Addition"
  dialog=$(x11_focus)
  typed "545464556545465655"
  x11_key Tab Return
  x11_wait_gone "$dialog"
  back_to_main "$main" "Round Addition" "$name"

  x11_quit "$main"
  for file in GOLFER.DAT COURSE.DAT ROUNDS.DAT; do
    [ -s "$dir/$file" ] || fail "$name wrote no $file"
  done
}

wine_display_up "$x11_side/windows" || fail "the virtual display did not start"
wine_server_up || fail "Wine did not start a program"
run Windows "$work/windows" wine "$windows_exe"
wine_cleanup
wine_display_up "$x11_side/linux" || fail "the virtual display did not start"
run Linux "$work/linux" env QT_QPA_PLATFORM=xcb "$linux_exe"
wine_display_down

for file in GOLFER.DAT COURSE.DAT ROUNDS.DAT; do
  cmp "$work/linux/$file" "$work/windows/$file" ||
    fail "$file differs: Linux$(od -An -tx1 "$work/linux/$file" | tr -d '\n'), Windows$(od -An -tx1 "$work/windows/$file" | tr -d '\n')"
done
echo "GOLFER.DAT, COURSE.DAT and ROUNDS.DAT are the same from both programs"
