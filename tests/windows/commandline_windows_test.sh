#!/usr/bin/env bash
# The command line of the Windows program, typed in a command prompt under
# Wine (wine cmd /c): --help and --version answer there, a wrong option is
# refused with status 2, --check finds a planted fault, and --export-csv
# writes the same bytes as the Linux program does from the same folder.
#   commandline_windows_test.sh WINE TALLIVAR.exe LINUX_TALLIVAR
set -uo pipefail
wine=$1
exe=$(realpath "$2")
linux=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tallivar-cmdline-XXXXXX")
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
cp "$exe" "$work/tallivar.exe"
mkdir "$work/data"
python3 -c "
import sys; sys.path.insert(0, '$here/../app')
import commandline_test as t
t.clean_folder('$work/data')
" || { echo "FAIL: the fixture could not be written"; exit 1; }

failed=0
# expect NAME STATUS TEXT ARGS... : runs tallivar.exe ARGS in a command
# prompt in $work; its exit status must be STATUS and its output (standard
# output and error together) must hold TEXT.
expect() {
  local name=$1 status=$2 text=$3 got out
  shift 3
  out=$(cd "$work" && timeout 120 "$wine" cmd /c tallivar.exe "$@" 2>&1; echo "exit=$?")
  got=${out##*exit=}
  out=$(tr -d '\r' <<<"${out%exit=*}")
  if [ "$got" != "$status" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: $name: status $got (want $status), output:"
    echo "$out"
    failed=1
  else
    echo "ok: $name"
  fi
}

expect "--version" 0 "Tallivar 5.0" --version
expect "--help" 0 "--export-csv OUTDIR [DIR]" --help
expect "a wrong option" 2 "unknown option '--bogus'" --bogus
expect "a missing argument" 2 "needs the folder to write into" --export-csv
expect "a clean folder" 0 "Whole and clean." --check data
printf 'John Smith' >>"$work/data/GOLFER.DAT"
expect "a partial record" 1 "GOLFER.DAT ends in a partial record: 10 of its 35 bytes" --check data
expect "an export" 0 "Wrote golfers.csv" --export-csv out data
expect "an export over it" 1 "add --force" --export-csv out data

# The same folder exported by the Linux program: the same bytes.
(cd "$work" && "$linux" --export-csv linux-out data >/dev/null) || { echo "FAIL: the Linux export"; failed=1; }
for f in golfers.csv courses.csv rounds.csv statistics.csv; do
  if ! cmp -s "$work/out/$f" "$work/linux-out/$f"; then
    echo "FAIL: $f differs from the Linux program's"
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "ok: the four CSV files are the Linux program's"
exit $failed
