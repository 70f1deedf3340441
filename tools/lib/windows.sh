# Shared by tools/test: cross-builds the Windows program and its tests with
# mingw-w64 in build-windows/ and runs the tests under Wine. Sourced, not
# run; needs lib/common.sh.

# The packages the Windows build and its test run need; the printing test
# prints through Wine (which reaches CUPS with libcups) into a private CUPS
# scheduler whose queue makes PDF with Ghostscript; the end-to-end test
# wants a virtual display, a window manager and xdotool; the signing test
# makes a certificate with openssl and signs and verifies with osslsigncode.
TALLIVAR_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  googletest wine wine64 nsis osslsigncode openssl
  cups cups-client cups-filters ghostscript poppler-utils python3
  xvfb xauth xdotool x11-utils openbox
)

# make_wine_prefix DIR : makes a Wine prefix in DIR (an empty folder) as
# the tests want it: 64-bit, Wine's null graphics driver, and the user's
# shell folders (Documents, Desktop ...) folders of the prefix's own, where
# Wine would have linked them to the home folder of this machine's user.
# Expects WINEPREFIX=DIR and the Wine variables of windows_tests exported.
make_wine_prefix() {
  wineboot --init >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  wineserver -w
  local link
  for link in "$1"/drive_c/users/*/*; do
    if [ -L "$link" ]; then
      rm -f "$link"
      mkdir "$link"
    fi
  done
}

# windows_build : installs what the Windows build and its tests need and
# builds build-windows/, and the Linux program in build/ beside it.
windows_build() {
  ensure_packages "${TALLIVAR_BUILD_PACKAGES[@]}" "${TALLIVAR_WINDOWS_PACKAGES[@]}"
  configure_tree "$TALLIVAR_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$TALLIVAR_ROOT/build" -j2 --target tallivar
  local dir="$TALLIVAR_ROOT/build-windows"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  local gen=()
  command -v ninja >/dev/null && [ ! -f "$dir/CMakeCache.txt" ] && gen=(-G Ninja)
  cmake -S "$TALLIVAR_ROOT" -B "$dir" "${gen[@]}" -DCMAKE_TOOLCHAIN_FILE="$TALLIVAR_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLIVAR_BENCH=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DTALLIVAR_LINUX_PROGRAM="$TALLIVAR_ROOT/build/app/tallivar" \
    "${launcher[@]}" >/dev/null
  cmake --build "$dir" -j2
}

# windows_tests [CTEST-ARGS...] : builds (windows_build) and runs the tests
# of build-windows/ (the GUI tests above the platform through the Win32 test
# driver, and the Windows build's own) through CTest, each under Wine (the cross-compiling
# emulator), in a Wine prefix of this run's own. The prefix is made once before any test
# (several tests making it at once would fail), without the Mono and Gecko
# installers' prompts and with Wine's null graphics driver (no display
# needed); its Wine server is kept running while the tests run and ended
# afterwards, and the prefix removed. The status is CTest's.
windows_tests() {
  windows_build
  local dir="$TALLIVAR_ROOT/build-windows"

  local prefix
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/tallivar-wine.XXXXXX")
  (
    export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY WAYLAND_DISPLAY
    server=
    # The prefix's own services (winedevice.exe) outlive a server that is
    # merely killed: the server is asked to end every process of this
    # prefix and itself (wineserver -k, bounded); then it is ended by its process id
    # should it still run, and the prefix goes.
    trap 'if [ -n "$server" ]; then timeout 20 wineserver -k >/dev/null 2>&1 || true; wait "$server" 2>/dev/null || true;
      kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi; rm -rf "$prefix"' EXIT
    echo "Making the Wine prefix $prefix"
    make_wine_prefix "$prefix"
    # One server for the whole run, in the foreground of its own job so its
    # id is ours to end; it stays up between the tests' programs, and so do
    # the prefix's own services, which the first program starts: start them
    # now with nothing to hold of CTest's, which would otherwise wait for the
    # output pipes they inherited to close.
    wineserver -f -p </dev/null >/dev/null 2>&1 &
    server=$!
    local socket i
    socket="/tmp/.wine-$(id -u)/server-$(stat -c %D "$prefix")-$(printf %x "$(stat -c %i "$prefix")")/socket"
    for i in $(seq 100); do
      [ -S "$socket" ] && break
      sleep 0.1
    done
    wine cmd /c exit </dev/null >/dev/null 2>&1
    ctest --test-dir "$dir" --output-on-failure -j2 "$@"
  )
}
