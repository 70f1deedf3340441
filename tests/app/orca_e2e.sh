#!/usr/bin/env bash
# The real program with a real screen reader, driven by the keyboard alone
# as a blind user drives it: Debian's Orca on a virtual X display with a
# window manager, a private session bus and the accessibility bus. Orca has
# a settings folder of its own and no speech synthesizer; what it would
# speak goes to its debug log, which this test reads after each step:
# start-up, Orca's title and status bar commands, a menu, a data dialog, a
# list (the first Down speaks the first row), the status after choosing,
# the statistics figures with their labels, a notice, a message box and
# help.
#   orca_e2e.sh EXE
# With ORCA_E2E_RECORD=1 it prints what Orca said at each step.
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11.sh"
python=/usr/bin/python3
[ -x /usr/bin/orca ] || fail "orca is not installed"
command -v openbox >/dev/null || fail "openbox is not installed"
"$python" -c 'import pyatspi' 2>/dev/null || fail "the AT-SPI Python bindings are not installed"

work=$(mktemp -d)
x11_extra_cleanup='rm -rf "$work"'
"$python" "$here/a11y_fixture.py" "$work"
export PATH="$work/bin:$PATH"

# A desktop session of its own: display, window manager, buses, folders.
x11_start
mkdir -p "$x11_side/config" "$x11_side/data" "$x11_side/cache" "$x11_side/orca"
private_runtime_dir "$x11_side/run"
export XDG_CONFIG_HOME="$x11_side/config" XDG_DATA_HOME="$x11_side/data" XDG_CACHE_HOME="$x11_side/cache"
openbox --sm-disable >/dev/null 2>&1 &
x11_pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
x11_start_a11y_bus

# Orca first, as a user who needs it has it: it switches accessibility on,
# and the program, started later, finds it so.
log=$x11_side/orca.log
# ORCA_E2E_LOG=FILE keeps Orca's debug log there.
if [ -n "${ORCA_E2E_LOG:-}" ]; then x11_extra_cleanup+='; cp "$log" "$ORCA_E2E_LOG"'; fi
"$python" "$here/orca_run.py" --user-prefs "$x11_side/orca" --debug-file "$log" >"$x11_side/orca.out" 2>&1 &
x11_pids+=($!)
said_from=0
said() { "$python" "$here/orca_said.py" "$log" "$said_from" 2>/dev/null; }
for _ in $(seq 300); do [ -n "$(said)" ] && break; sleep 0.1; done
[ -n "$(said)" ] || fail "Orca did not start: $(tail -5 "$x11_side/orca.out")"

# step NAME : what Orca says from now on belongs to step NAME.
step() {
  step_name=$1
  said_from=$(stat -c %s "$log")
}
# says PATTERN : whether Orca has said, in this step, a line matching PATTERN.
says() { grep -Eq -- "$1" <<<"$(said)"; }
# heard PATTERN... : waits (at most 30 s) until Orca has said, in this step,
# a line matching each extended regular expression; then lets Orca and the
# program settle, as a user listens before the next key.
heard() {
  local pattern _
  for pattern in "$@"; do
    for _ in $(seq 300); do
      says "$pattern" && break
      sleep 0.1
    done
    says "$pattern" ||
      fail "$step_name: Orca did not say /$pattern/; it said: $(said | paste -sd '|')"
  done
  sleep 1
  if [ -n "${ORCA_E2E_RECORD:-}" ]; then
    echo "== $step_name"
    said | sed 's/^/   /'
  fi
}
# Keys go one at a time: Qt holds each key until the screen reader has seen
# it, and a key pressed while the one before is still held back can get
# lost.
press() {
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.3
  done
}
# Orca's commands: Insert is its modifier; the second press of a command
# within a moment is a command of its own.
orca_command() { xdotool key --clearmodifiers --delay 150 "$@"; }

step "start-up"
x11_start_program "$work" "$exe"
main=$(x11_window '^Tallivar v5\.0$') || exit 1
heard '^Tallivar v5\.0 frame' '^Golfer not choosen @ Course not choosen'

step "Orca: read title"
orca_command Insert+KP_Enter
heard '^Tallivar v5\.0$'

step "Orca: read status bar"
orca_command Insert+KP_Enter Insert+KP_Enter
heard '^Golfer not choosen @ Course not choosen status ?bar'

# A menu: F10 opens the first pull-down.
step "menu"
press F10
heard '^Golfer'
step "menu: Down"
press Down
heard '^Add'
press Escape Escape

step "Golfer Addition"
press F10 a
heard '^Golfer Addition dialog' '^First Name text'
step "Golfer Addition: Tab"
press Tab
heard '^Last Name text'
step "Golfer Addition closed"
press Escape
heard '^Tallivar v5\.0 frame'

# A list with nothing selected: the first Down selects and speaks the first
# row; then every key that moves the selection speaks the row.
step "Golfer Choose"
press F10 c
heard '^Golfer Choose dialog' 'List with 2 items'
step "Golfer Choose: Down"
press Down
heard '^Ann Lee'
step "Golfer Choose: Down"
press Down
heard '^John Smith'
step "Golfer Choose: Home"
press Home
heard '^Ann Lee'
step "Golfer Choose: End"
press End
heard '^John Smith'
step "Golfer chosen"
press Return
heard '^John Smith @ Course not choosen'
step "Orca: read status bar"
orca_command Insert+KP_Enter Insert+KP_Enter
heard '^John Smith @ Course not choosen status ?bar'

step "Course chosen"
press F10 Right c
x11_window '^Course Choose$' >/dev/null
press End Return
heard '^John Smith @ Lakeside'

# The statistics: named for what they show; Tab reaches each figure, spoken
# with its label.
step "statistics"
press alt+h
heard '^Statistics for John Smith dialog' '^OK push button'
# In tab order, each figure with its label and value.
while IFS='|' read -r label value; do
  step "statistics: Tab to $label"
  press Tab
  heard "^$label"
  says "^$label.*$value|^$value\.?$" ||
    fail "$step_name: the figure $value was not spoken: $(said | paste -sd '|')"
done <<'TXT'
Average Score =|84\.0
Last 5 Average Score =|84\.0
Course Average Score =|84\.0
Course Last 5 Average Score =|84\.0
All Rounds Handicap =|12\.0
Last 5 Handicap =|12\.0
Course Handicap =|12\.0
Course Last 5 Handicap =|12\.0
USGA \(QRA\) Handicap =|20
All Rounds Birdie Percentage =|0\.0
All Rounds Par Percentage =|33\.3
All Rounds Bogey Percentage =|66\.7
Average Strokes Per Hole =|4\.7
Average Strokes Par 3's =|0\.0
Average Strokes Par 4's =|4\.7
Average Strokes Par 5's =|0\.0
Rounds Played =|3
18 Hole Rounds =|3
TXT
step "statistics: Tab back to OK"
press Tab
heard '^OK push button'
step "statistics closed"
press Return
heard '^Tallivar v5\.0 frame'

# The rounds list's count.
step "Rounds List"
press F10 Right Right l
heard '^Rounds List dialog' '^Cancel push button'
step "Rounds List: Tab, Tab"
press Tab Tab
heard '^Round Count = '
says '^3\.?$' || fail "the round count was spoken as: $(said | paste -sd '|')"
press Escape

# A message box speaks its text.
step "message box"
press F10 Right Right Right a
heard '^The report could not be printed'
step "message box closed"
press Return
heard '^Tallivar v5\.0 frame'

# Clear: the status text changes under the focus. Orca speaks the change
# only when its focus event comes after the menu's (a race: about half the
# time it came first and nothing was said), so the status bar command is
# what tells that the status bar follows.
step "Clear"
press alt+l
sleep 1
orca_command Insert+KP_Enter Insert+KP_Enter
heard '^Golfer not choosen @ Course not choosen status ?bar'

# A notice: Handicap with no golfer chosen.
step "notice"
press alt+h
heard '^alert Golfer not chossen'
press Return

# Help: the window, then its panel's title.
step "help"
press alt+e
heard '^Tallivar\.?$' '^Using Tallivar'
press Escape
x11_quit "$main"
echo "1 passed, 0 failed"
