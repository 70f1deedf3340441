#!/usr/bin/env bash
# Pictures of the Windows program under Wine (tools/screenshots --windows):
#   winshots.sh EXE GENDATA OUTDIR
# For 96 and 192 dots per inch (Wine's LogPixels in a prefix made for each),
# the real EXE runs on a virtual X display with openbox, on a screen of
# 1024x768 logical pels (2048x1536 pixels at 192 dpi), in a folder of data
# GENDATA writes; each dialog is opened with the keys a user presses, and
# the window that takes the focus is saved as OUTDIR/<dpi>/<name>.png. A
# dialog that does not open is reported and the rest go on. Every wait is
# bounded; the program, Wine's server, openbox and the display are ended
# by their ids.
set -euo pipefail
exe=$(realpath "$1")
gendata=$(realpath "$2")
out=$(realpath -m "$3")
source "$(dirname "$0")/display.sh"
source "$(dirname "$0")/wine.sh"
require_tools Xvfb openbox xdotool xwd xwdtopnm pnmtopng xprop wine wineboot wineserver

work=$(mktemp -d)
trap 'wine_cleanup; rm -rf "$work"' EXIT
missing=()

focus() { xdotool getwindowfocus 2>/dev/null || echo none; }

# The window that takes the focus from the main window, once it is shown.
new_focus() {
  local main=$1 f _
  for _ in $(seq 100); do
    f=$(focus)
    if [ "$f" != "$main" ] && [ "$f" != none ] && xwininfo -id "$f" 2>/dev/null | grep -q IsViewable; then
      echo "$f"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

save() { # WINDOW FILE
  sleep 1 # painted
  if ! xwd -id "$1" -silent 2>/dev/null | xwdtopnm 2>/dev/null | pnmtopng >"$2" 2>/dev/null; then
    rm -f "$2"
    return 1
  fi
}

# The focus back on the main window, given by the window manager if the
# program does not give it back itself.
to_main() {
  local main=$1 _
  for _ in $(seq 20); do
    [ "$(focus)" = "$main" ] && return 0
    sleep 0.1
  done
  timeout 10 xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
}

# shot MAIN NAME KEYS... [-- CLOSE-KEYS...] : opens a dialog, saves it, closes it.
shot() {
  local main=$1 name=$2 keys=() close=(Escape) window
  shift 2
  while [ $# -gt 0 ] && [ "$1" != -- ]; do keys+=("$1"); shift; done
  if [ "${1:-}" = -- ]; then shift; close=("$@"); fi
  to_main "$main"
  xdotool key --clearmodifiers --delay 200 "${keys[@]}"
  if window=$(new_focus "$main") && save "$window" "$dir/$name.png"; then
    xdotool key --clearmodifiers --delay 300 "${close[@]}"
  else
    missing+=("$dpi dpi: $name")
    xdotool key --clearmodifiers Escape
  fi
  sleep 0.5
}

for dpi in 96 192; do
  scale=$((dpi / 96))
  dir="$out/$dpi"
  mkdir -p "$dir"
  export WINEPREFIX="$work/prefix-$dpi"
  wine_make_prefix "$dpi" || { echo "no Wine prefix" >&2; exit 1; }
  side="$work/side-$dpi"
  mkdir -p "$work/data-$dpi"
  wine_display_up "$side" "$((1024 * scale))x$((768 * scale))" || { echo "no display" >&2; exit 1; }
  wine_server_up

  "$gendata" "$work/data-$dpi" --rounds 400 --golfers 12 --courses 6 >/dev/null
  (cd "$work/data-$dpi" && exec wine "$exe") </dev/null >"$side/output" 2>&1 &
  program=$!
  main=$(wait_for_window '^Tallivar v5\.0$' 120) || { echo "$dpi dpi: no main window" >&2; exit 1; }
  sleep 2
  save "$main" "$dir/main.png"

  # A delete dialog ended unchosen clears the choice: they come first; the
  # Rounds List with nothing chosen shows every round.
  shot "$main" golfer-addition alt+g a
  shot "$main" golfer-delete alt+g d
  shot "$main" course-addition alt+c a
  shot "$main" course-delete alt+c d
  shot "$main" rounds-list alt+r l
  shot "$main" golfer-choose alt+g c -- Down Return
  shot "$main" course-choose alt+c c -- Down Return
  shot "$main" round-addition alt+r a
  shot "$main" round-selection alt+r d
  shot "$main" statistics alt+h
  shot "$main" help F1
  shot "$main" about alt+space Up Return

  to_main "$main"
  xdotool key --clearmodifiers alt+q
  wait_for_end "$program" 15 || stop_process "$program"
  wine_cleanup
done

echo "Pictures in $out/96 and $out/192"
for m in "${missing[@]+"${missing[@]}"}"; do
  echo "not taken: $m" >&2
done
[ ${#missing[@]} -eq 0 ]
