# shellcheck shell=bash
# Shared by the scripts that run the Windows program under Wine on a virtual
# X display (the end-to-end test, tools/screenshots --windows, the Rounds
# List benchmark): a prefix of their own, a display with a window manager,
# and a Wine server, each ended by its process id. Sourced, not run; needs
# display.sh. WINEPREFIX must be set first.
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_server=
window_manager=

# wine_make_prefix [DPI] : makes the prefix (with Wine's LogPixels at DPI),
# before any display is up so that nothing it starts takes a window on it.
wine_make_prefix() {
  (unset DISPLAY && timeout 180 wineboot --init >/dev/null 2>&1) || return 1
  if [ -n "${1:-}" ]; then
    local key
    for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
      (unset DISPLAY && wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1)
    done
  fi
  timeout 60 wineserver -w
}

# wine_display_up DIR [WIDTHxHEIGHT] : Xvfb (default 1024x768) and openbox on
# it; DIR, a private folder, keeps the display number and openbox's
# settings. Each program gets a display of its own: after one program had
# ended, the next one's windows were seen never to map under the same
# openbox.
wine_display_up() {
  local side=$1 _
  # No key bindings of openbox's own: Alt+Space is the program's (its
  # system menu), as on Windows.
  mkdir -p "$side/config/openbox"
  printf '%s\n' '<?xml version="1.0"?>' '<openbox_config xmlns="http://openbox.org/3.4/rc"><keyboard/></openbox_config>' \
    >"$side/config/openbox/rc.xml"
  start_xvfb "$side" "${2:-1024x768}" || return 1
  XDG_CONFIG_HOME="$side/config" openbox --sm-disable </dev/null >/dev/null 2>&1 &
  window_manager=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}

wine_display_down() {
  [ -z "$window_manager" ] || stop_process "$window_manager"
  window_manager=
  stop_started
}

# wine_server_up : one Wine server for the prefix; the prefix's own services
# start once now, with no output of the caller's to hold.
wine_server_up() {
  wineserver -f -p </dev/null >/dev/null 2>&1 &
  wine_server=$!
  timeout 60 wine cmd /c exit </dev/null >/dev/null 2>&1
}

# wine_server_down : the server ends every program of the prefix (its
# services would outlive it otherwise), then itself.
wine_server_down() {
  [ -n "$wine_server" ] || return 0
  timeout 20 wineserver -k >/dev/null 2>&1 || true
  stop_process "$wine_server"
  wine_server=
}

# wine_cleanup : everything above that still runs.
wine_cleanup() {
  wine_server_down
  wine_display_down
}
