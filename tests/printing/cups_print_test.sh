#!/usr/bin/env bash
# Prints the All Data report through a real print spooler.
#
# Starts a private CUPS scheduler for this run only: its own configuration,
# spool, cache, state and log folders in a temporary folder, listening on a
# local socket there and nowhere else. Its default queue turns text into PDF
# with the spooler's own filters and writes it to a file in that folder.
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
SKIP=77

skip() {
  echo "SKIPPED: $*"
  exit "$SKIP"
}
fail() {
  echo "FAILED: $*" >&2
  if [ -n "${work:-}" ] && [ -f "$work/log/error_log" ]; then
    echo "--- last lines of the scheduler's error log:" >&2
    grep -E '^[EW] |\[Job' "$work/log/error_log" | tail -n 25 >&2 || true
  fi
  exit 1
}

PATH=$PATH:/usr/sbin:/sbin
for tool in cupsd lpadmin lpstat lp pdftotext; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (packages cups, cups-client, poppler-utils)"
done
for filter in texttopdf pdftopdf; do
  [ -x "/usr/lib/cups/filter/$filter" ] || skip "the CUPS filter $filter is not installed (package cups-filters)"
done

# A short path: the socket's name must fit in a socket address.
work=$(mktemp -d /tmp/tallivar-cups.XXXXXX)
# The scheduler's filters run as its own user and must reach the spool.
chmod 755 "$work"
cupsd_pid=
cleanup() {
  if [ -n "$cupsd_pid" ] && kill -0 "$cupsd_pid" 2>/dev/null; then
    kill "$cupsd_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"/{conf/ppd,spool/tmp,cache,state,log,out,run,home}
cat >"$work/conf/cupsd.conf" <<EOF
Listen $work/cups.sock
Browsing Off
WebInterface No
LogLevel debug
MaxLogSize 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$work/conf/cups-files.conf" <<EOF
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Printcap $work/state/printcap
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice Yes
EOF

cupsd -t -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" >"$work/log/check" 2>&1 ||
  skip "cupsd refuses its configuration here: $(cat "$work/log/check")"
cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER=$work/cups.sock
# Nothing of the user's own printer set-up may choose another queue.
unset LPDEST PRINTER
export HOME=$work/home

running=
for _ in $(seq 100); do # at most 20 seconds
  if lpstat -r 2>/dev/null | grep -q 'is running'; then running=1; break; fi
  kill -0 "$cupsd_pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$running" ]; then
  reason=$(cat "$work/log/cupsd.out" 2>/dev/null; grep -E '^[EW] ' "$work/log/error_log" 2>/dev/null | tail -n 5)
  skip "the CUPS scheduler could not be started here: ${reason:-no answer on $CUPS_SERVER}"
fi

# Two queues of the same kind: one for the alphabet, the default for the report.
for queue in alphabet tallivar; do
  lpadmin -p "$queue" -E -v "file://$work/out/$queue.pdf" -P "$ppd" 2>"$work/log/lpadmin" ||
    fail "lpadmin could not add the queue $queue: $(cat "$work/log/lpadmin")"
done
lpadmin -d tallivar || fail "lpadmin could not make tallivar the default queue"

# Waits until the scheduler has no job left and the queue's PDF is there.
wait_for_pdf() {
  local pdf=$1
  for _ in $(seq 300); do # at most 60 seconds
    if [ -z "$(lpstat -o 2>/dev/null)" ] && [ -s "$pdf" ]; then return 0; fi
    sleep 0.2
  done
  fail "no finished PDF at $pdf within 60 seconds (jobs still queued: $(lpstat -o 2>&1 | wc -l))"
}

"$driver" alphabet | lp -d alphabet >/dev/null || fail "lp could not print the alphabet"
wait_for_pdf "$work/out/alphabet.pdf"

# The program, in its own working directory, with the private spooler.
(cd "$work/run" && QT_QPA_PLATFORM=offscreen "$driver" print) || fail "the program could not print its report"
wait_for_pdf "$work/out/tallivar.pdf"

pdftotext "$work/out/alphabet.pdf" "$work/out/alphabet.txt" || fail "pdftotext cannot read the alphabet"
pdftotext "$work/out/tallivar.pdf" "$work/out/tallivar.txt" || fail "pdftotext cannot read the report"
"$driver" check "$work/out/alphabet.txt" "$work/out/tallivar.txt" || fail "the printout is not the report"
echo "PASSED: the report went through CUPS into a PDF of two pages with every round"
