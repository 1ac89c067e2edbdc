#!/usr/bin/env bash
# Drives the real nimbtabs-demo in a private X server from the keyboard and the wheel, as a
# user would, and checks what the screen shows. Usage: keyboard_e2e.sh path/to/nimbtabs-demo
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
E2E_DEMO=$(realpath "$1")

e2e_need Xvfb xdotool import convert xdpyinfo || exit 1

e2e_start || exit 1
trap e2e_stop EXIT
e2e_launch || exit 1
xdotool windowfocus --sync "$E2E_WIN" 2>/dev/null
e2e_move 300 100 # over the panel, away from every control
e2e_settle

STRIP_Y=7 # the strip's top in the client area
strip() { echo $((STRIP_Y + $1)); }
key() {
    xdotool key --clearmodifiers "$@"
    e2e_settle
}
# Whether a check box's focus frame shows: its top-left dot sits 15 pixels right of the box.
framed() { [ "$(e2e_pixel $(($1 + 15)) "$2")" = 000000 ]; }

# --- No focus cues before the keyboard is used ----------------------------------------------
e2e_shot
check "at start the focused strip shows no focus frame" test "$(e2e_pixel 4 $(strip 3))" != 000000

# --- Tab cycles through the controls with a visible focus frame ----------------------------
key Tab
e2e_shot
check "Tab moves to ShowCloseButtons and frames it" framed 5 152
key Tab
e2e_shot
check "Tab again moves the frame to TextShadow" eval 'framed 5 174 && ! framed 5 152'
key shift+Tab
e2e_shot
check "Shift+Tab moves it back" eval 'framed 5 152 && ! framed 5 174'
for _ in 1 2 3 4 5 6 7; do key Tab; done
e2e_shot
check "after the last control Tab wraps round to the strip, framed in its selected tab" \
    test "$(e2e_pixel 4 $(strip 3))" = 000000

# --- Space on a check box -----------------------------------------------------------------
key Tab # ShowCloseButtons
e2e_shot
before=$(e2e_region 85 $(strip 1) 31 16)
key space
e2e_shot
check "Space ticks ShowCloseButtons: a close button on the selected tab" \
    test "$before" != "$(e2e_region 85 $(strip 1) 31 16)"
key space
e2e_shot
check "Space again unticks it" test "$before" = "$(e2e_region 85 $(strip 1) 31 16)"

# --- Ctrl+Tab switches tabs from anywhere in the window ------------------------------------
panel_before=$(e2e_region 150 60 200 60)
key ctrl+Tab
e2e_shot
check "Ctrl+Tab selects the next tab: the panel caption changes" \
    test "$panel_before" != "$(e2e_region 150 60 200 60)"
key ctrl+shift+Tab
e2e_shot
check "Ctrl+Shift+Tab goes back to the first tab" test "$panel_before" = "$(e2e_region 150 60 200 60)"
check "the focus stayed on ShowCloseButtons" framed 5 152

# --- Arrow keys on an up-down (through its edit) -------------------------------------------
key Tab Tab Tab # TextShadow, ShowAddButton, the MaxTabWidth edit
e2e_shot
edit_before=$(e2e_region 204 174 36 17)
key Down
e2e_shot
check "Down on the MaxTabWidth edit steps its up-down: the number changes" \
    test "$edit_before" != "$(e2e_region 204 174 36 17)"
key Up
e2e_shot
check "Up steps it back" test "$edit_before" = "$(e2e_region 204 174 36 17)"

# --- The wheel scrolls a psScroll strip ----------------------------------------------------
xdotool key --delay 15 --repeat 80 Up # MaxTabWidth 200: two of the four tabs fit
e2e_settle
key Tab Down # the paint-style combo box: psScroll
e2e_move 300 $(strip 12)
e2e_settle
e2e_shot
band_start=$(e2e_region 0 $(strip 25) 492 3)
thumb_start=$(e2e_pixel 60 $(strip 26))
xdotool click 5 # a notch toward the user
e2e_settle
e2e_shot
check "a wheel notch scrolls the strip: the thumb moves right" \
    test "$band_start" != "$(e2e_region 0 $(strip 25) 492 3)" -a "$(e2e_pixel 60 $(strip 26))" != "$thumb_start"
xdotool click 4 # and back
e2e_settle
e2e_shot
check "a notch the other way scrolls back" test "$band_start" = "$(e2e_region 0 $(strip 25) 492 3)"

echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" -eq 0 ]
