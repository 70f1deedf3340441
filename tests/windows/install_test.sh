#!/usr/bin/env bash
# The Windows installer as a user meets it, under Wine in a Wine prefix of
# its own: a silent install for the current user (no administrator) and one
# for all users (/ALLUSERS, as an administrator, which Wine's user is). For
# each: the files in their folder, the Start menu entry (a shell link read
# back as the Start menu reads it), the entry in the list of installed
# programs; a second install changes nothing; then a silent uninstall takes
# the program, its entry and its registration away and leaves the user's
# data. The program started through the entry (its target, arguments and
# working folder) works in Documents\Tallivar, made on first use: a golfer
# added through its windows (ADDGOLFER.EXE, addgolfer.cpp) lands there.
#   install_test.sh SOURCE-DIR SETUP.EXE VERSION ADDGOLFER.EXE
set -euo pipefail
source_dir=$1
setup=$2
version=$3
addgolfer=$4
source "$source_dir/tools/lib/windows.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$setup" ] || fail "no installer at $setup"

work=$(mktemp -d "${TMPDIR:-/tmp}/tallivar-install.XXXXXX")
prefix=$work/prefix
mkdir "$prefix"
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
server=
program=
end_pid() {
  kill "$1" 2>/dev/null || return 0
  wait "$1" 2>/dev/null || true
}
trap '[ -z "$program" ] || end_pid "$program"; [ -z "$server" ] || end_pid "$server"; rm -rf "$work"' EXIT

echo "Making a fresh Wine prefix"
make_wine_prefix "$prefix"
wineserver -f -p </dev/null >/dev/null 2>&1 &
server=$!

# A Windows folder variable's value, and the same folder as a Unix path.
winvar() { wine cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r'; }
unixpath() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# A value of the uninstall entry under ROOT ("" when there is none).
regvalue() {
  wine reg query "$1\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tallivar" /v "$2" </dev/null 2>/dev/null |
    tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# Waits up to SECONDS for a command to succeed.
within() {
  local seconds=$1 i
  shift
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
gone() { [ ! -e "$1" ]; }
# Every file under a folder with its checksum, to compare two states.
tree_sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

documents=$(unixpath "$(winvar USERPROFILE)\\Documents")
[ -d "$documents" ] && [ ! -L "$documents" ] || fail "the prefix has no Documents folder of its own: $documents"
data=$documents/Tallivar

# mode  setup arguments  install folder  uninstall root  Start menu folder
cases=(
  "user|/S|$(winvar LOCALAPPDATA)\\Programs\\Tallivar|HKCU|$(winvar APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"
  "all users|/S /ALLUSERS|$(winvar ProgramW6432)\\Tallivar|HKLM|$(winvar ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs"
)
for row in "${cases[@]}"; do
  IFS='|' read -r mode args windir root menu <<<"$row"
  echo "== installing for $mode ($args)"
  dir=$(unixpath "$windir")
  link=$(unixpath "$menu")/Tallivar.lnk
  # shellcheck disable=SC2086
  wine "$setup" $args </dev/null >/dev/null 2>&1 || fail "$mode: the setup failed with status $?"
  for file in tallivar.exe tallivar-print.exe GOLF.HLP LICENSE.txt uninstall.exe; do
    [ -f "$dir/$file" ] || fail "$mode: $windir\\$file was not installed"
  done
  cmp -s "$dir/LICENSE.txt" "$source_dir/LICENSE" || fail "$mode: the installed licence is not the project's"

  # The list of installed programs.
  [ "$(regvalue "$root" DisplayName)" = Tallivar ] || fail "$mode: no DisplayName Tallivar under $root"
  [ "$(regvalue "$root" DisplayVersion)" = "$version" ] || fail "$mode: DisplayVersion is not $version"
  [ -n "$(regvalue "$root" Publisher)" ] || fail "$mode: no Publisher"
  [ "$(regvalue "$root" DisplayIcon)" = "$windir\\tallivar.exe,0" ] || fail "$mode: DisplayIcon is $(regvalue "$root" DisplayIcon)"
  [ "$(regvalue "$root" UninstallString)" = "\"$windir\\uninstall.exe\"" ] || fail "$mode: UninstallString is $(regvalue "$root" UninstallString)"
  size=$(regvalue "$root" EstimatedSize)
  [ -n "$size" ] && [ $((size)) -gt 0 ] || fail "$mode: EstimatedSize is '$size'"
  other=HKLM
  [ "$root" = HKLM ] && other=HKCU
  [ -z "$(regvalue "$other" DisplayName)" ] || fail "$mode: registered under $other too"

  # The Start menu entry.
  [ -f "$link" ] || fail "$mode: no Start menu entry at $menu\\Tallivar.lnk"
  fields=$(python3 "$source_dir/tests/windows/shelllink.py" "$link") || fail "$mode: the entry is no shell link"
  field() { sed -n "s/^$1=//p" <<<"$fields"; }
  [ "$(field target)" = "$windir\\tallivar.exe" ] || fail "$mode: the entry starts $(field target)"
  [ "$(field arguments)" = "--data-folder" ] || fail "$mode: the entry passes '$(field arguments)'"
  [ "$(field workdir)" = "$windir" ] || fail "$mode: the entry starts in $(field workdir)"

  # Installing again changes nothing.
  before=$(tree_sums "$dir")
  # shellcheck disable=SC2086
  wine "$setup" $args </dev/null >/dev/null 2>&1 || fail "$mode: the second setup failed"
  [ "$(tree_sums "$dir")" = "$before" ] || fail "$mode: a second install changed the installed files"

  if [ "$mode" = user ]; then
    # Started through the entry, the program works in Documents\Tallivar,
    # made on first use.
    [ ! -e "$data" ] || fail "Documents\\Tallivar exists before the first start"
    target_dir=$(unixpath "$(field workdir)")
    (cd "$target_dir" && exec wine "$(field target)" "$(field arguments)" </dev/null >"$work/program.log" 2>&1) &
    program=$!
    within 60 test -d "$data" || fail "started through the entry, the program made no Documents\\Tallivar"
    timeout 90 wine "$addgolfer" Arnold Palmer </dev/null >"$work/addgolfer.log" 2>&1 ||
      fail "no golfer could be added: $(cat "$work/addgolfer.log")"
    grep -q 'Arnold Palmer' "$data/GOLFER.DAT" 2>/dev/null ||
      fail "the golfer added did not land in Documents\\Tallivar\\GOLFER.DAT"
    end_pid "$program"
    program=
    cp "$data/GOLFER.DAT" "$work/golfers"
  fi

  echo "== uninstalling for $mode"
  # The uninstaller runs from a copy of itself in the temporary folder and
  # returns at once: its work is waited for.
  wine "$dir/uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "$mode: the uninstaller failed with status $?"
  within 60 gone "$dir" || fail "$mode: $windir is still there after uninstalling: $(ls "$dir")"
  within 30 gone "$link" || fail "$mode: the Start menu entry is still there"
  [ -z "$(regvalue "$root" DisplayName)" ] || fail "$mode: still registered under $root"
  cmp -s "$data/GOLFER.DAT" "$work/golfers" || fail "$mode: uninstalling took or changed the user's data"
done
echo "PASS: installed, started through its entry, a golfer added, and uninstalled, for the user and for all users"
