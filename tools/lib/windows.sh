# Shared by tools/test: cross-builds the Windows program and its tests with
# mingw-w64 in build-windows/ and runs the tests under Wine. Sourced, not
# run; needs lib/common.sh.

# The packages the Windows build and its test run need.
TALLIVAR_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  googletest wine wine64
)

# windows_tests [CTEST-ARGS...] : builds build-windows/ and runs its tests
# (the GUI tests above the platform through the Win32 test driver, and the
# Windows build's own) through CTest, each under Wine (the cross-compiling
# emulator), in a Wine prefix of this run's own. The prefix is made once before any test
# (several tests making it at once would fail), without the Mono and Gecko
# installers' prompts and with Wine's null graphics driver (no display
# needed); its Wine server is kept running while the tests run and ended
# afterwards, and the prefix removed. The status is CTest's.
windows_tests() {
  ensure_packages "${TALLIVAR_BUILD_PACKAGES[@]}" "${TALLIVAR_WINDOWS_PACKAGES[@]}"
  local dir="$TALLIVAR_ROOT/build-windows"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  local gen=()
  command -v ninja >/dev/null && [ ! -f "$dir/CMakeCache.txt" ] && gen=(-G Ninja)
  cmake -S "$TALLIVAR_ROOT" -B "$dir" "${gen[@]}" -DCMAKE_TOOLCHAIN_FILE="$TALLIVAR_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLIVAR_BENCH=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    "${launcher[@]}" >/dev/null
  cmake --build "$dir" -j2

  local prefix
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/tallivar-wine.XXXXXX")
  (
    export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY WAYLAND_DISPLAY
    server=
    # The server is ended by its process id, then the prefix goes.
    trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi; rm -rf "$prefix"' EXIT
    echo "Making the Wine prefix $prefix"
    wineboot --init >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wineserver -w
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
