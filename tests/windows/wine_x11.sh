# Shared by the Windows tests that run a program under Wine on a virtual X
# display (data_e2e.sh, thumb_drag.sh): sourced, not run, after
# `set -euo pipefail`; the arguments are tools needed besides Wine's,
# openbox and xprop. Brings in tests/app/x11.sh's helpers and
# tools/lib/wine.sh's, makes `work` (a folder of the test's own) and in it
# the Wine prefix; at exit Wine's server, the window manager, the display
# and anything else started are ended by their process ids and the
# folders removed.
source "$(dirname "${BASH_SOURCE[0]}")/../app/x11.sh"
for tool in wine wineboot wineserver openbox xprop "$@"; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/wine.sh"

work=$(mktemp -d)
x11_extra_cleanup='rm -rf "$work"'
export WINEPREFIX=$work/prefix
trap 'wine_cleanup; x11_cleanup' EXIT
wine_make_prefix || fail "the Wine prefix was not made"
