#!/usr/bin/env bash
# The real program on a Wayland desktop: a headless Weston compositor with
# XWayland. Started as a desktop starts it (no Qt platform chosen), the main
# window is an X window on the display XWayland serves, and the compositor
# shows it centred on the screen. A user who chose the Wayland platform in
# QT_QPA_PLATFORM gets it: the window is then no X window.
#   wayland_test.sh SOURCE-DIR PROGRAM
set -euo pipefail
source "$1/tools/lib/display.sh"
exe=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
require_tools weston weston-debug Xwayland xdotool || exit 1
work=$(mktemp -d)
trap 'stop_started; rm -rf "$work"' EXIT

private_runtime_dir "$work/runtime"
mkdir "$work/data"
# --debug lets weston-debug read the scene graph (where the compositor shows
# each window); its socket lies in the private runtime folder.
weston --backend=headless-backend.so --xwayland --debug --socket=wayland-tallivar \
  --width=1024 --height=768 --idle-time=0 --log="$work/weston.log" >/dev/null 2>&1 &
started $!
number=""
for _ in $(seq 150); do
  number=$(sed -n 's/.*xserver listening on display :\([0-9][0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null | head -1) || true
  [ -n "$number" ] && [ -S "$XDG_RUNTIME_DIR/wayland-tallivar" ] && break
  sleep 0.1
done
[ -n "$number" ] || { cat "$work/weston.log" >&2; fail "weston did not start with XWayland"; }

# What a Wayland desktop gives its programs.
export WAYLAND_DISPLAY=wayland-tallivar XDG_SESSION_TYPE=wayland DISPLAY=:$number

# The lines of the scene graph about the window titled $1: its view, the
# place it takes on the output and the part its content covers. Nothing
# while the compositor cannot tell.
scene_of() {
  timeout 5 weston-debug scene-graph 2>/dev/null |
    awk -v title="top-level window '$1'" 'index($0, title) { found = 1; print; next }
      found && /^[[:space:]]*(position|\[opaque)/ { print; next }
      found && /View [0-9]/ { found = 0 }' || true
}

# start_program [ENV-ASSIGNMENT...] : starts the program in the data folder.
start_program() {
  (cd "$work/data" && exec env "$@" "$exe") >"$work/output" 2>&1 &
  prog=$!
  started $prog
}

# Started as from the desktop: through XWayland, centred.
start_program -u QT_QPA_PLATFORM
wait_for_window '^Tallivar v5\.0$' 20 >/dev/null || {
  cat "$work/output" >&2
  fail "the main window is no X window on the XWayland display"
}
scene=""
for _ in $(seq 50); do
  scene=$(scene_of 'Tallivar v5.0')
  grep -q '\[opaque' <<<"$scene" && break
  sleep 0.1
done
read -r x1 y1 x2 y2 < <(sed -n 's/.*\[opaque: (\([0-9-]*\), \([0-9-]*\)) -> (\([0-9-]*\), \([0-9-]*\))\].*/\1 \2 \3 \4/p' <<<"$scene" | head -1) ||
  fail "the compositor does not show the main window: $scene"
# The compositor puts its frame (a thin border and a title bar above) at
# the centred place the program asks for, so the window's own content sits
# a border's width to the right and a title bar's height lower.
dx=$(((x1 + x2) / 2 - 512))
dy=$(((y1 + y2) / 2 - 384))
[ "$dx" -ge -10 ] && [ "$dx" -le 10 ] && [ "$dy" -ge 0 ] && [ "$dy" -le 40 ] ||
  fail "the main window is shown at ($x1, $y1) to ($x2, $y2), off the centre of the 1024 x 768 screen by ($dx, $dy)"
stop_process "$prog"

# The user's choice of platform stands: a Wayland window, no X window.
start_program QT_QPA_PLATFORM=wayland
for _ in $(seq 200); do
  scene_of 'Tallivar v5.0' | grep -q position && break
  sleep 0.1
done
scene_of 'Tallivar v5.0' | grep -q position || { cat "$work/output" >&2; fail "with QT_QPA_PLATFORM=wayland the window did not appear"; }
if xdotool search --name '^Tallivar v5\.0$' >/dev/null 2>&1; then
  fail "with QT_QPA_PLATFORM=wayland the window is still an X window"
fi
echo "1 passed, 0 failed"
