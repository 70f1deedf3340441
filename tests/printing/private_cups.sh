# A private CUPS scheduler for one test run, shared by the printing tests
# of both builds. Sourced, not run. Its configuration, spool, cache, state
# and log folders lie in the folder $work, and it listens on a local socket
# there and nowhere else; CUPS_SERVER points at it and nothing of the
# user's own printer set-up (LPDEST, PRINTER) can choose another queue.
#
#   cups_start      makes $work (a short path: the socket's name must fit in
#                   a socket address) and starts the scheduler; exits 77
#                   (skipped) when the spooler's programs are missing or
#                   cannot run here. The EXIT trap stops it by its process
#                   id and removes $work.
#   cups_queue NAME PPD
#                   adds a queue that writes PDF to $work/out/NAME.pdf
#   cups_wait_for_pdf PDF
#                   waits (at most 60 s) until no job is left and PDF is there
#   fail TEXT       ends the test as failed, with the scheduler's last errors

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

cupsd_pid=
cups_cleanup() {
  if [ -n "$cupsd_pid" ] && kill -0 "$cupsd_pid" 2>/dev/null; then
    kill "$cupsd_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  [ -z "${work:-}" ] || rm -rf "$work"
}

cups_start() {
  PATH=$PATH:/usr/sbin:/sbin
  local tool filter
  for tool in cupsd lpadmin lpstat lp pdftotext; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (packages cups, cups-client, poppler-utils)"
  done
  for filter in texttopdf pdftopdf; do
    [ -x "/usr/lib/cups/filter/$filter" ] || skip "the CUPS filter $filter is not installed (package cups-filters)"
  done

  work=$(mktemp -d /tmp/tallivar-cups.XXXXXX)
  # The scheduler's filters run as its own user and must reach the spool.
  chmod 755 "$work"
  trap cups_cleanup EXIT

  mkdir -p "$work"/{conf/ppd,spool/tmp,cache,state,log,out,run,home}
  cat >"$work/conf/cupsd.conf" <<EOC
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
EOC
  cat >"$work/conf/cups-files.conf" <<EOC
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
EOC

  cupsd -t -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" >"$work/log/check" 2>&1 ||
    skip "cupsd refuses its configuration here: $(cat "$work/log/check")"
  cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
  cupsd_pid=$!
  export CUPS_SERVER=$work/cups.sock
  unset LPDEST PRINTER
  export HOME=$work/home

  local running= reason
  for _ in $(seq 100); do # at most 20 seconds
    if lpstat -r 2>/dev/null | grep -q 'is running'; then running=1; break; fi
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$running" ]; then
    reason=$(cat "$work/log/cupsd.out" 2>/dev/null; grep -E '^[EW] ' "$work/log/error_log" 2>/dev/null | tail -n 5)
    skip "the CUPS scheduler could not be started here: ${reason:-no answer on $CUPS_SERVER}"
  fi
}

cups_queue() {
  lpadmin -p "$1" -E -v "file://$work/out/$1.pdf" -P "$2" 2>"$work/log/lpadmin" ||
    fail "lpadmin could not add the queue $1: $(cat "$work/log/lpadmin")"
}

cups_wait_for_pdf() {
  local pdf=$1
  for _ in $(seq 300); do # at most 60 seconds
    if [ -z "$(lpstat -o 2>/dev/null)" ] && [ -s "$pdf" ]; then return 0; fi
    sleep 0.2
  done
  fail "no finished PDF at $pdf within 60 seconds (jobs still queued: $(lpstat -o 2>&1 | wc -l))"
}
