#!/usr/bin/env bash
# Prints the All Data report through a real print spooler.
#
# Starts a private CUPS scheduler for this run only (private_cups.sh). Its
# default queue turns text into PDF with the spooler's own filters and
# writes it to a file in the scheduler's folder.
# Then the program (print_report_driver) writes eight rounds and prints the
# report as the Print menu does: PRINT.DAT, the command processor, lp, the
# queue. The PDF must show the rounds' "Name  :  " lines, seven on the first
# page and the eighth on a second page.
#
# Exit 77 (skipped) only when the spooler's programs are missing or the
# scheduler cannot run here; any other trouble fails the test.
#
# usage: cups_print_test.sh PATH/TO/print_report_driver PATH/TO/tallivar-test.ppd
set -euo pipefail

driver=$1
ppd=$2
source "$(dirname "$0")/private_cups.sh"
cups_start

# Two queues of the same kind: one for the alphabet, the default for the report.
for queue in alphabet tallivar; do
  cups_queue "$queue" "$ppd"
done
lpadmin -d tallivar || fail "lpadmin could not make tallivar the default queue"

"$driver" alphabet | lp -d alphabet >/dev/null || fail "lp could not print the alphabet"
cups_wait_for_pdf "$work/out/alphabet.pdf"

# The program, in its own working directory, with the private spooler.
(cd "$work/run" && QT_QPA_PLATFORM=offscreen "$driver" print) || fail "the program could not print its report"
cups_wait_for_pdf "$work/out/tallivar.pdf"

pdftotext "$work/out/alphabet.pdf" "$work/out/alphabet.txt" || fail "pdftotext cannot read the alphabet"
pdftotext "$work/out/tallivar.pdf" "$work/out/tallivar.txt" || fail "pdftotext cannot read the report"
"$driver" check "$work/out/alphabet.txt" "$work/out/tallivar.txt" || fail "the printout is not the report"
echo "PASSED: the report went through CUPS into a PDF of two pages with every round"
