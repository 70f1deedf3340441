# Shared by tools/package and tools/check-reproducible: what makes two
# builds of one commit give the same bytes, and the checksums published
# beside the packages. Sourced, not run; needs lib/common.sh.

# release_epoch : prints the time every file of a release carries, in
# seconds since 1970: SOURCE_DATE_EPOCH when the caller set it, else the
# time of the last commit, else (a tree unpacked from a source archive,
# without git) the date of the newest entry of the package's changelog.
release_epoch() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
  elif git -C "$TALLIVAR_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
    git -C "$TALLIVAR_ROOT" log -1 --format=%ct 2>/dev/null | grep -q .; then
    git -C "$TALLIVAR_ROOT" log -1 --format=%ct
  else
    dpkg-parsechangelog -l "$TALLIVAR_ROOT/debian/changelog" -STimestamp
  fi
}

# reproducible_environment : exports what the compilers, archivers and
# packagers read to leave the build's time and folder out of what they
# make. Files made from here on are readable by all (the modes end up in
# the packages).
reproducible_environment() {
  SOURCE_DATE_EPOCH=$(release_epoch)
  export SOURCE_DATE_EPOCH
  umask 022
}

# prefix_map_flags BUILDDIR : the compiler flags that write the source and
# build folders as "." and "build" wherever the compiler records a path
# (debugging information, __FILE__, assertions).
prefix_map_flags() {
  local flags="-ffile-prefix-map=$TALLIVAR_ROOT=."
  case $1/ in
    "$TALLIVAR_ROOT"/*) ;;
    *) flags+=" -ffile-prefix-map=$1=build" ;;
  esac
  echo "$flags"
}

# write_sums OUTDIR FILE... : records the SHA-256 of each FILE (in OUTDIR)
# in OUTDIR/SHA256SUMS, in place of any earlier line for that name, so
# that the Debian package and the Windows files made into one folder are
# listed together. 'sha256sum -c SHA256SUMS' in OUTDIR checks them.
write_sums() {
  local outdir=$1 name
  shift
  local sums=$outdir/SHA256SUMS
  local kept
  kept=$(mktemp)
  if [ -f "$sums" ]; then
    cp "$sums" "$kept"
    for name in "$@"; do
      name=$(basename "$name")
      awk -v n="$name" '{ f = $2; sub(/^\*/, "", f); if (f != n) print }' "$kept" >"$kept.new"
      mv "$kept.new" "$kept"
    done
  fi
  (
    cd "$outdir" || exit 1
    cat "$kept"
    for name in "$@"; do sha256sum -- "$(basename "$name")"; done
  ) | LC_ALL=C sort -k2 >"$sums.new"
  rm -f "$kept"
  mv "$sums.new" "$sums"
}
