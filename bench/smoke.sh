#!/usr/bin/env bash
# Smoke run of the benchmarks (CTest: bench_smoke): each benchmark on a small
# generated log, once, must end well and print its RESULT line. It checks
# that the benchmarks and the jobs they time still work (a list left
# incomplete, a deletion that did not go through, a count that does not
# add up, a print that fails all end a benchmark with an error), never their
# ratios.
# Usage: smoke.sh BENCH_DIR
set -uo pipefail
bin=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tallivar-bench-smoke-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"

"$bin/tallivar_gendata" "$work/data" --rounds 3000 --golfers 50 --courses 40 >/dev/null || exit 1
quick=(--data "$work/data" --reps 1)
gb=(--benchmark_min_time=0.01)
failed=0
check() {
  local job=$1
  shift
  if ! "$@" >"$work/out.txt" 2>&1 || ! grep -q "^RESULT job=$job " "$work/out.txt"; then
    echo "FAILED: $*"
    cat "$work/out.txt"
    failed=1
  else
    grep "^RESULT job=$job " "$work/out.txt"
  fi
}
check handicap_scan "$bin/bench_stats" "${quick[@]}" "${gb[@]}"
check deletion "$bin/bench_rewrite" "${quick[@]}"
check report_file "$bin/bench_report" "${quick[@]}" "${gb[@]}"
check dosread "$bin/bench_read" "${quick[@]}" "${gb[@]}"
check printing "$bin/bench_print" "${quick[@]}"
check listbox "$bin/bench_listbox" 2000
check dialogs_golferadd "$bin/bench_dialogs" --cycles 3
check check python3 "$(dirname "$0")/commandline.py" "$bin/../app/tallivar" "$work/data" --reps 1
for job in startup roundslist roundselection handicap alldata; do
  check "$job" "$bin/bench_cold" --job "$job" "${quick[@]}"
done
exit $failed
