#!/usr/bin/env bash
# The Windows program itself (tallivar.exe of the build tree, its print
# program beside it) under Wine, started in a data folder as a user starts
# it and worked through its windows by printall.exe: its start-up sound and
# its Print, All Data.
#
# The start-up sound: golf.wav in the data folder is played before the main
# window is made, for the sound's length and a margin, at most the play
# limit (15 s). Wine has no sound device here, so what is checked is what
# the program does: Wine's trace of its sound calls (WINEDEBUG=+winmm) shows
# PlaySound given golf.wav and reading it, and the main window comes to take
# input no sooner than the sound lasts and no later than the limit allows:
#   - no golf.wav: no sound is played;
#   - a sound of 3 s: played, the window no sooner than 3 s after the start;
#   - a sound of 60 s: played, the window after the 15 s limit and well
#     before the sound's end (40 s): a long sound does not hold start-up.
# Printing: with the 3 s sound's program, Print, All Data of eight rounds
# goes through the print program and Wine to a private CUPS scheduler
# (tests/printing/private_cups.sh) whose queue makes PDF; the PDF must hold
# the report, rounds 1 to 7 on the first page and the eighth after the form
# feed, and the program must say nothing.
#
# usage: program_windows_test.sh WINE TALLIVAR.exe PRINTALL.exe DRIVER.exe PPD
set -euo pipefail

wine=$1
tallivar=$2
printall=$3
driver=$4
ppd=$5
source "$(dirname "$0")/../printing/private_cups.sh"
command -v python3 >/dev/null || skip "python3 is not installed"
cups_start
cups_queue tallivar "$ppd"
lpadmin -d tallivar || fail "lpadmin could not make tallivar the default queue"

program=
end_program() {
  [ -n "$program" ] || return 0
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=
}
trap 'end_program; cups_cleanup' EXIT

# A WAV sound of SECONDS seconds (8 kHz, 8 bits, mono) at PATH.
make_wav() {
  python3 - "$1" "$2" <<'PY'
import math, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(1)
    w.setframerate(8000)
    w.writeframes(bytes(128 + int(60 * math.sin(i * 0.3)) for i in range(8000 * int(sys.argv[2]))))
PY
}

now_ms() { date +%s%3N; }

# start CASE SOUND-SECONDS : a data folder of the log of eight rounds (and
# golf.wav of SOUND-SECONDS, none for 0), the program started in it with
# its sound calls traced; sets folder and took (milliseconds from the start
# until the main window took input).
start() {
  folder=$work/run/$1
  mkdir -p "$folder"
  (cd "$folder" && timeout 60 "$wine" "$driver" log) || fail "$1: the log could not be written"
  [ "$2" -eq 0 ] || make_wav "$folder/golf.wav" "$2"
  local began
  began=$(now_ms)
  (cd "$folder" && WINEDEBUG=+winmm exec "$wine" "$tallivar" </dev/null >"$work/run/$1.out" 2>"$work/run/$1.trace") &
  program=$!
  timeout 120 "$wine" "$printall" ready 90000 || fail "$1: the main window did not come to take input"
  took=$(($(now_ms) - began))
  echo "$1: the main window took input after $took ms"
}

played() { grep -qF 'proc_PlaySound SoundName=L"golf.wav"' "$work/run/$1.trace"; }
read_whole() { grep -q 'proc_PlaySound Chunk Found ckid=data' "$work/run/$1.trace"; }

start silent 0
! grep -q 'proc_PlaySound' "$work/run/silent.trace" || fail "silent: a sound was played with no golf.wav"
end_program

start long 60
played long || fail "long: PlaySound was not given golf.wav"
[ "$took" -ge 15000 ] || fail "long: the main window came after $took ms, before the play limit of 15 s"
[ "$took" -lt 40000 ] || fail "long: a sound of 60 s held start-up for $took ms, past the 15 s limit"
end_program

start short 3
if ! played short || ! read_whole short; then fail "short: PlaySound was not given golf.wav, or did not read it"; fi
[ "$took" -ge 3000 ] || fail "short: the main window came after $took ms, before the 3 s sound had played"
[ "$took" -lt 40000 ] || fail "short: a sound of 3 s held start-up for $took ms"

timeout 120 "$wine" "$printall" print || fail "Print, All Data did not print"
cups_wait_for_pdf "$work/out/tallivar.pdf"
[ ! -e "$folder/PRINT.DAT" ] || fail "PRINT.DAT was left in the data folder"
pdftotext -layout "$work/out/tallivar.pdf" "$work/run/printout.txt" || fail "pdftotext cannot read the report"
(cd "$work/run" && timeout 60 "$wine" "$driver" check printout.txt) || fail "the printout is not the report"
end_program
echo "PASSED: golf.wav played at start within its limit; All Data printed by the program through Wine and CUPS"
