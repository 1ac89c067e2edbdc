#!/usr/bin/env bash
# The demo's up-down edits in a private X server, typed into as a user would: as the form
# stores them they ignore typing and Backspace; with --editable typed digits and Backspace set
# the strip's MaxTabWidth, and the strip then looks as it does when the arrows step it there.
# Usage: edits_e2e.sh path/to/nimbtabs-demo
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$HERE/lib.sh"
E2E_DEMO=$(realpath "$1")

e2e_need Xvfb xdotool import convert xdpyinfo || exit 1
unset NIMB_SCALE

e2e_start || exit 1
trap e2e_stop EXIT

EDIT_X=222 EDIT_Y=182 # inside Edit1, MaxTabWidth's edit
strip() { e2e_shot; e2e_region 0 7 492 28; }
type_keys() {
    xdotool key --clearmodifiers "$@"
    e2e_settle
}
# The strip of the demo at MaxTabWidth 100 as the headless screen draws it, stepped there with
# the up-down's Down key (twenty steps from 120).
reference=$E2E_DIR/reference.png
steps="click $EDIT_X $EDIT_Y"
for _ in $(seq 1 20); do steps="$steps; key down"; done
env -u DISPLAY "$E2E_DEMO" --editable --screenshot "$reference" --script "$steps; move 300 100" ||
    { echo "the reference picture could not be made" >&2; exit 1; }
REFERENCE=$(convert "$reference" -crop 492x28+0+7 +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1)

# --- As stored: typing changes nothing ------------------------------------------------------
e2e_launch || exit 1
xdotool windowfocus --sync "$E2E_WIN" 2>/dev/null
e2e_click $EDIT_X $EDIT_Y
e2e_move 300 100
BEFORE=$(strip)
type_keys BackSpace BackSpace 0 0
check "the stored read-only edit ignores Backspace and digits" test "$(strip)" = "$BEFORE"
kill "$E2E_APP"
wait "$E2E_APP" 2>/dev/null
E2E_APP=""

# --- --editable: Backspace and digits reach the strip ---------------------------------------
e2e_launch "$E2E_DEMO" '^TNimbTabs Example$' --editable || exit 1
xdotool windowfocus --sync "$E2E_WIN" 2>/dev/null
e2e_click $EDIT_X $EDIT_Y
e2e_move 300 100
check "the editable demo's strip starts as the stored one's" test "$(strip)" = "$BEFORE"
check "and differs from the strip at MaxTabWidth 100" test "$BEFORE" != "$REFERENCE"
type_keys BackSpace BackSpace
check "Backspace to 1, below the range, leaves the strip as it was" test "$(strip)" = "$BEFORE"
type_keys 0 0
check "typed 100: the strip is drawn as at MaxTabWidth 100 by the arrows" test "$(strip)" = "$REFERENCE"

echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" = 0 ]
