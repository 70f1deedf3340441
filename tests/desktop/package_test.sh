#!/usr/bin/env bash
# The Debian package as a user gets it: tools/package makes it (lintian must
# find no error), apt would install it with its dependencies, it holds every
# file a desktop needs and those validate, and the program unpacked from it
# starts from its menu entry in ~/Tallivar, finds its help and quits.
#   package_test.sh SOURCE-DIR PACKAGE-BUILD-DIR
set -euo pipefail
source_dir=$1
tree=$2
source "$source_dir/tools/lib/display.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
require_tools dpkg-deb apt-get desktop-file-validate appstreamcli Xvfb xdotool || exit 1
work=$(mktemp -d)
trap 'stop_started; rm -rf "$work"' EXIT

"$source_dir/tools/package" --build-dir "$tree" "$work/out" >"$work/package.log" 2>&1 || {
  cat "$work/package.log" >&2
  fail "tools/package failed"
}
debs=("$work"/out/tallivar_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "tools/package left no single package in its output folder"
deb=${debs[0]}

# The checksum file beside it names it with its SHA-256.
[ -f "$work/out/SHA256SUMS" ] || fail "tools/package wrote no SHA256SUMS"
grep -q " $(basename "$deb")\$" "$work/out/SHA256SUMS" || fail "SHA256SUMS does not list $(basename "$deb")"
(cd "$work/out" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the package"

# Every file, folder and archive member carries one time: the last
# commit's, not the build's (tools/check-reproducible compares two whole
# builds).
if epoch=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ]; then
  times=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time --utc | awk '{print $4 " " $5}' | sort -u)
  expected_time=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
  [ "$times" = "$expected_time" ] || fail "the package's files carry the times $times, not the last commit's ($expected_time)"
  members=$(ar tv "$deb" | awk '{print $4, $5, $6, $7}' | sort -u)
  [ "$(wc -l <<<"$members")" -eq 1 ] || fail "the package's members carry different times: $members"
fi

# What the package holds.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}') || fail "dpkg-deb cannot list $deb"
expected=(
  ./usr/bin/tallivar
  ./usr/libexec/tallivar/tallivar-desktop
  ./usr/share/tallivar/GOLF.HLP
  ./usr/share/applications/tallivar.desktop
  ./usr/share/metainfo/tallivar.metainfo.xml
  ./usr/share/man/man1/tallivar.1.gz
  ./usr/share/doc/tallivar/copyright
  ./usr/share/doc/tallivar/changelog.gz
  ./usr/share/icons/hicolor/scalable/apps/tallivar.svg
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/tallivar.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

# Its dependencies come from the libraries the program links, and apt can
# satisfy them (dpkg --dry-run would not look at them).
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends names no Qt library: $depends"
apt-get -s install "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt would not install the package"
}
grep -q '^Inst tallivar ' "$work/apt.log" || fail "apt's plan does not install tallivar"

root=$work/root
dpkg-deb -x "$deb" "$root"

# The menu entry and the software centre's data validate. The component
# keeps the plain id "tallivar", which the validator would have be a
# reverse domain name; the project has no domain of its own to build one
# from, so that one finding is taken as a note.
desktop-file-validate "$root/usr/share/applications/tallivar.desktop" || fail "the menu entry does not validate"
appstreamcli validate-tree --no-net --override=cid-desktopapp-is-not-rdns=info "$root" >"$work/appstream.log" 2>&1 || {
  cat "$work/appstream.log" >&2
  fail "the AppStream metadata does not validate"
}

# The menu entry's command, run from the unpacked tree in the launcher's
# usual directory (/), with a home of its own.
command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/tallivar.desktop")
[ "$command" = /usr/libexec/tallivar/tallivar-desktop ] || fail "the menu entry runs '$command'"
launcher=$root$command
home=$work/home
mkdir -p "$home"

# A data folder that cannot be made stops the start with a message.
mkdir -p "$work/badhome"
touch "$work/badhome/Tallivar"
set +e
(cd / && HOME=$work/badhome QT_QPA_PLATFORM=offscreen timeout 10 "$launcher") 2>"$work/bad.err"
status=$?
set -e
[ "$status" -eq 1 ] || fail "with ~/Tallivar a file the launcher ended with status $status, expected 1"
grep -q "cannot use the data folder $work/badhome/Tallivar" "$work/bad.err" || fail "no message about the data folder"

mkdir -p "$work/side"
start_xvfb "$work/side" || fail "the virtual display did not start"
private_runtime_dir "$work/runtime"
(cd / && HOME=$home QT_QPA_PLATFORM=xcb exec "$launcher") >"$work/output" 2>&1 &
prog=$!
started $prog

# The main window shows only once start-up has loaded the help library: a
# missing one stops start-up at a message box.
main=$(wait_for_window '^Tallivar v5\.0$') || { cat "$work/output" >&2; fail "the main window did not appear"; }
[ -d "$home/Tallivar" ] || fail "the data folder ~/Tallivar was not made"
[ "$(readlink "/proc/$prog/cwd")" = "$home/Tallivar" ] || fail "the program runs in $(readlink "/proc/$prog/cwd")"
[ "$(readlink "/proc/$prog/exe")" = "$root/usr/bin/tallivar" ] || fail "the launcher started $(readlink "/proc/$prog/exe")"

# F1 shows help, in a window titled "Tallivar" as large as a page of help; a
# message box of that title (help that cannot be shown) is far smaller.
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --window "$main" F1
help=$(wait_for_window '^Tallivar$') || { cat "$work/output" >&2; fail "F1 showed no window"; }
eval "$(xdotool getwindowgeometry --shell "$help")"
[ "$WIDTH" -ge 400 ] && [ "$HEIGHT" -ge 300 ] || fail "F1 showed a ${WIDTH}x${HEIGHT} window, not the help window"

quit_program "$main" "$prog" || fail "the program did not end after Alt+Q"
[ "$QUIT_STATUS" -eq 1 ] || fail "exit status $QUIT_STATUS, expected 1"
echo "1 passed, 0 failed"
