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
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null || fail "the Atspi bindings are not installed"
read_a11y() { "$python" "$here/a11y_read.py" "$@"; }

work=$(mktemp -d)
x11_extra_cleanup='rm -rf "$work"'
"$python" "$here/a11y_fixture.py" "$work"

x11_start
x11_start_a11y_bus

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
