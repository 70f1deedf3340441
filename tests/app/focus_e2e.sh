#!/usr/bin/env bash
# The keyboard focus on the real program, on a virtual X display: whatever
# window closes (the help window, a message box, a dialog), the focus goes
# back to the window that had it, so the next key works without a click.
# Run on a bare display, and again under a window manager when openbox is
# installed.
#   focus_e2e.sh EXE
exe=$1
source "$(dirname "$0")/x11.sh"

# GOLFER.DAT is a folder: adding a golfer fails with a message box.
work=$(mktemp -d)
x11_extra_cleanup='rm -rf "$work"'
mkdir "$work/GOLFER.DAT"

scenario() {
  local main help dialog box
  x11_start_program "$work" "$exe"
  main=$(x11_window '^Tallivar v5\.0$') || exit 1
  x11_wait_focus "$main" "the main window has no focus at start"

  # F1 shows help; Escape closes it; the main window has the focus again, so
  # Alt+E (the Help command) opens it again.
  x11_key F1
  help=$(x11_window '^Tallivar$') || exit 1
  x11_wait_focus "$help" "the help window has no focus"
  x11_key Escape
  x11_wait_gone "$help"
  x11_wait_focus "$main" "no focus after the help window closed"
  x11_key alt+e
  help=$(x11_window '^Tallivar$') || exit 1
  x11_key Escape
  x11_wait_gone "$help"
  x11_wait_focus "$main" "no focus after the help window closed again"

  # Help asked for in a dialog gives the focus back to the dialog.
  x11_key alt+g a
  dialog=$(x11_window '^Golfer Addition$') || exit 1
  x11_wait_focus "$dialog" "Golfer Addition has no focus"
  x11_key F1
  help=$(x11_window '^Tallivar$') || exit 1
  x11_key Escape
  x11_wait_gone "$help"
  x11_wait_focus "$dialog" "the dialog lost the focus to the help window"

  # A message box gives it back to its dialog, the dialog to the main window.
  x11_key A n n Tab L e e Tab Return
  box=$(x11_window '^Tallivar$') || exit 1
  x11_wait_focus "$box" "the message box has no focus"
  x11_key Return
  x11_wait_gone "$box"
  x11_wait_focus "$dialog" "the dialog lost the focus to the message box"
  x11_key Escape
  x11_wait_gone "$dialog"
  x11_wait_focus "$main" "no focus after the dialog closed"
  x11_key alt+e
  help=$(x11_window '^Tallivar$') || exit 1
  x11_key Escape
  x11_wait_gone "$help"
  x11_wait_focus "$main" "no focus at the end"

  x11_key alt+q
  wait_for_end "$x11_program" 10 || fail "the program did not end after Alt+Q"
  return 0
}

x11_start
scenario
passed=1
if command -v openbox >/dev/null; then
  mkdir -p "$x11_side/config"
  XDG_CONFIG_HOME="$x11_side/config" openbox --sm-disable >/dev/null 2>&1 &
  x11_pids+=($!)
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
  scenario
  passed=2
fi
echo "$passed passed, 0 failed"
