# Shared by tools/run, tools/test and tools/bench: installs the Debian
# packages the build needs when they are missing, then configures and builds.
# Sourced, not run.

TALLIVAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# The packages every build needs.
TALLIVAR_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
  fontconfig fonts-dejavu-core
)

_tallivar_apt_updated=0

# ensure_packages PKG... : installs those of PKG that are not installed yet.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  if [ $_tallivar_apt_updated -eq 0 ]; then
    "${sudo[@]}" apt-get update -qq
    _tallivar_apt_updated=1
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_tree DIR [CMAKE-ARGS...] : installs what the build needs and
# configures DIR (the arguments apply to an existing tree too).
configure_tree() {
  local dir=$1
  shift
  ensure_packages "${TALLIVAR_BUILD_PACKAGES[@]}"
  local gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$TALLIVAR_ROOT" -B "$dir" "${gen[@]}" "$@"
  else
    cmake -S "$TALLIVAR_ROOT" -B "$dir" "$@" >/dev/null
  fi
}

# build_tree DIR [CMAKE-ARGS...] : configures (once) and builds everything
# with -j2.
build_tree() {
  configure_tree "$@"
  cmake --build "$1" -j2
}
