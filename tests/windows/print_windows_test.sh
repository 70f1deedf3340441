#!/usr/bin/env bash
# Printing on Windows, under Wine: the report through the command
# processor's print, the print program (tallivar-print.exe), GDI, Wine's
# PostScript driver and a real print spooler.
#
# A private CUPS scheduler (tests/printing/private_cups.sh) is Wine's
# spooler here: Wine lists its queues as Windows printers, its default
# queue as the default printer. Three cases:
#   - prints: the driver prints the All Data report of eight rounds; the
#     queue's PDF must hold two pages, rounds 1 to 7 on the first and the
#     eighth after the form feed, names in code page 437 read back right;
#   - no printer: with no spooler to reach, Windows has no default printer:
#     the user is told as on Linux when lp fails, and PRINT.DAT is gone;
#   - a spooler that never answers: the print program hangs (under Wine in
#     loading the spooler's library) and is ended at the print limit; the
#     user is told it was stopped, and the program goes on.
#
# usage: print_windows_test.sh WINE DRIVER.exe PPD
set -euo pipefail

wine=$1
driver=$2
ppd=$3
source "$(dirname "$0")/../printing/private_cups.sh"
command -v python3 >/dev/null || skip "python3 is not installed"
cups_start
cups_queue tallivar "$ppd"
lpadmin -d tallivar || fail "lpadmin could not make tallivar the default queue"

# Runs the driver in a fresh folder of $work; every run bounded.
run() {
  local folder=$work/run/$1
  shift
  mkdir -p "$folder"
  (cd "$folder" && timeout 120 "$wine" "$driver" "$@")
}

run prints print || fail "the report was not printed"
cups_wait_for_pdf "$work/out/tallivar.pdf"
pages=$(pdfinfo "$work/out/tallivar.pdf" | sed -n 's/^Pages: *//p')
pdftotext -layout "$work/out/tallivar.pdf" "$work/run/prints/printout.txt" || fail "pdftotext cannot read the report"
(cd "$work/run/prints" && timeout 60 "$wine" "$driver" check printout.txt) ||
  fail "the printout ($pages pages) is not the report"

failed="The report could not be printed. The print command failed (status 1): is a printer set up, and is the print service running?"
said=$(CUPS_SERVER=$work/nobody.sock run none fail 60000) || fail "no printer: the driver failed"
said=${said%$'\r'}
[ "$said" = "$failed" ] || fail "no printer: the program said \"$said\", not \"$failed\""

# A scheduler that takes connections and never answers.
python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(16)
held = []
while True:
    held.append(s.accept()[0])
' "$work/stuck.sock" &
stuck=$!
trap 'kill "$stuck" 2>/dev/null || true; wait "$stuck" 2>/dev/null || true; cups_cleanup' EXIT
for _ in $(seq 50); do [ -S "$work/stuck.sock" ] && break; sleep 0.1; done
stopped="The report could not be printed. The print command was still running after 60 seconds and was stopped: is the print service answering?"
said=$(CUPS_SERVER=$work/stuck.sock run stuck fail 3000) || fail "a stuck spooler: the driver failed"
said=${said%$'\r'}
[ "$said" = "$stopped" ] || fail "a stuck spooler: the program said \"$said\", not \"$stopped\""
echo "PASSED: printed two pages through Wine and CUPS; no printer and a stuck spooler told as on Linux"
