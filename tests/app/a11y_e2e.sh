#!/usr/bin/env bash
# The real program as a screen reader finds it: on a virtual X display with
# a private session bus and the accessibility bus, read over AT-SPI (with
# Debian's python3 and its Atspi bindings) after keys a user would press:
# a notice's message, the status text as the main window's description
# once a golfer and a course are chosen, the 18 statistics fields with
# their labels, and a message box's text.
#   a11y_e2e.sh EXE
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11.sh"
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "at-spi2-core is not installed"
command -v dbus-daemon >/dev/null || fail "dbus is not installed"
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null || fail "the Atspi bindings are not installed"
read_a11y() { "$python" "$here/a11y_read.py" "$@"; }

# Two golfers, two courses, three rounds of John Smith at Lakeside (par 72,
# rating 70): 90, 72 and 90 strokes, so an average of 84.0, 12.0 over par,
# the second lowest 90 for the QRA handicap (20), a third of the holes at
# par; and a print command that fails.
work=$(mktemp -d)
x11_extra_cleanup='rm -rf "$work"'
"$python" - "$work" <<'PY'
import sys, os
d = sys.argv[1]
def field(text, width): return text.encode("ascii").ljust(width, b"\0")
with open(os.path.join(d, "GOLFER.DAT"), "wb") as f:
    for name in ("Ann Lee", "John Smith"):
        f.write(field(name, 35))
with open(os.path.join(d, "COURSE.DAT"), "wb") as f:
    for name in ("Bayview", "Lakeside"):
        f.write(field(name, 40) + field("70", 3) + field("113", 4) + field("6200", 5) + field("4", 2) * 18)
with open(os.path.join(d, "ROUNDS.DAT"), "wb") as f:
    for day, score in (("95/06/14", "5"), ("95/06/21", "4"), ("95/06/28", "5")):
        f.write(field("John Smith", 35) + field("Lakeside", 30) + field(day, 10) + field(score, 3) * 18 + bytes(4))
os.mkdir(os.path.join(d, "bin"))
with open(os.path.join(d, "bin", "lp"), "w") as f:
    f.write("#!/bin/sh\ncat >/dev/null\nexit 1\n")
os.chmod(os.path.join(d, "bin", "lp"), 0o755)
PY

x11_start
# A private session bus, and on it the accessibility bus.
dbus-daemon --session --nofork --nopidfile --address="unix:tmpdir=$x11_side" --print-address=3 \
  3>"$x11_side/bus" >/dev/null 2>&1 &
x11_pids+=($!)
for _ in $(seq 100); do [ -s "$x11_side/bus" ] && break; sleep 0.1; done
[ -s "$x11_side/bus" ] || fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$x11_side/bus")
"$launcher" --launch-immediately >/dev/null 2>&1 &
x11_pids+=($!)
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
  fail "the accessibility bus did not start"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 PATH="$work/bin:$PATH"
x11_start_program "$work" "$exe"
main=$(x11_window '^Tallivar v5\.0$') || exit 1
x11_wait_focus "$main" "the main window has no focus at start"
expect() { [ "$2" = "$3" ] || fail "$1: read \"$2\", expected \"$3\""; }

expect "status text at start" "$(read_a11y description 'Tallivar v5.0')" "Golfer not choosen @ Course not choosen"

# Handicap without a golfer: the notice is read by its message.
x11_key alt+h
expect "notice 605" "$(read_a11y named 'Golfer not chossen')" "yes"
x11_key Return

# Choose the golfer and the course with the keyboard.
x11_key alt+g c
dialog=$(x11_window '^Golfer Choose$') || exit 1
x11_key End Return
x11_wait_gone "$dialog"
x11_key alt+c c
dialog=$(x11_window '^Course Choose$') || exit 1
x11_key End Return
x11_wait_gone "$dialog"
expect "status text" "$(read_a11y description 'Tallivar v5.0')" "John Smith @ Lakeside"

# The statistics, each figure with its label.
x11_key alt+h
fields=$(read_a11y fields 18) || fail "the statistics fields were not found"
echo "$fields" | sort >"$x11_side/fields"
sort >"$x11_side/expected" <<'TXT'
Average Score =	84.0
Last 5 Average Score =	84.0
Course Average Score =	84.0
Course Last 5 Average Score =	84.0
All Rounds Handicap =	12.0
Last 5 Handicap =	12.0
Course Handicap =	12.0
Course Last 5 Handicap =	12.0
USGA (QRA) Handicap =	20
All Rounds Birdie Percentage =	0.0
All Rounds Par Percentage =	33.3
All Rounds Bogey Percentage =	66.7
Average Strokes Per Hole =	4.7
Average Strokes Par 3's =	0.0
Average Strokes Par 4's =	4.7
Average Strokes Par 5's =	0.0
Rounds Played =	3
18 Hole Rounds =	3
TXT
diff -u "$x11_side/expected" "$x11_side/fields" >&2 || fail "the statistics read otherwise"
x11_key Return

# A message box is read with its text.
x11_key alt+p a
alert=$(read_a11y alert) || fail "no message box was found"
case "$alert" in
  "Print	The report could not be printed. The print command failed"*) ;;
  *) fail "the message box read \"$alert\"" ;;
esac
x11_key Return
echo "1 passed, 0 failed"
