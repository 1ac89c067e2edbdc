#!/usr/bin/env bash
# Drives the real nimbtabs-showcase in a private X server as a user would and watches its
# window title, which names the selected tab and counts the tabs.
# Usage: showcase_e2e.sh path/to/nimbtabs-showcase
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
E2E_PROGRAM=$(realpath "$1")

e2e_need Xvfb xdotool import convert xdpyinfo xwininfo || exit 1

e2e_start || exit 1
trap e2e_stop EXIT

e2e_launch_showcase "$E2E_PROGRAM" || exit 1

title() { xdotool getwindowname "$E2E_WIN"; }
title_is() { [ "$(title)" = "$1" ]; }
key() {
    xdotool key --clearmodifiers "$@"
    e2e_settle
}
# psFit with 20 tabs at MinTabWidth 90 scrolls: tab i stands from 85 i, its middle at 85 i + 45.
tab_x() { echo $((85 * $1 + 45)); }
TAB_Y=14

check "the window opens with a 900 x 600 client area" test "${WIN_W}x${WIN_H}" = 900x600
check "the title names the first tab and counts twenty" title_is "Home - NimbTabs showcase (20 tabs)"

# --- A hint names a cut caption after the pointer rests on its tab ------------------------------
e2e_move "$(tab_x 3)" $TAB_Y # Mail: it fits
sleep 1
e2e_shot
check "no hint over a caption that fits" test "$(e2e_pixel $(($(tab_x 3) + 3)) $((TAB_Y + 23)))" != FFFFE1
e2e_move "$(tab_x 5)" $TAB_Y # "A very long article title that no tab can show"
sleep 1
e2e_shot
check "a hint window shows below the pointer over a cut caption" \
    test "$(e2e_pixel $(($(tab_x 5) + 3)) $((TAB_Y + 23)))" = FFFFE1
e2e_move 450 300
e2e_settle

# --- Middle click closes the tab under the pointer, without selecting it --------------------
e2e_move "$(tab_x 1)" $TAB_Y
xdotool click 2
e2e_settle
check "a middle click on News closes it; Home stays selected" \
    title_is "Home - NimbTabs showcase (19 tabs)"

e2e_click "$(tab_x 1)" $TAB_Y
check "a click selects the tab now second" \
    title_is "Weather for the coming week in the mountains - NimbTabs showcase (19 tabs)"

# --- A drag moves the selected tab two places right ----------------------------------------
e2e_move "$(tab_x 1)" $TAB_Y
xdotool mousedown 1
for x in 140 160 200 240 280 300; do
    e2e_move $x $TAB_Y
    sleep 0.05
done
xdotool mouseup 1
e2e_settle
check "the dragged tab stays selected" \
    title_is "Weather for the coming week in the mountains - NimbTabs showcase (19 tabs)"
key ctrl+4
check "it now stands fourth (Ctrl+4 selects it)" \
    title_is "Weather for the coming week in the mountains - NimbTabs showcase (19 tabs)"
key ctrl+2
check "Mail moved up to second" title_is "Mail - NimbTabs showcase (19 tabs)"
key ctrl+1
check "Home is still first" title_is "Home - NimbTabs showcase (19 tabs)"

# --- The tab menu is a window of its own, above the program's --------------------------------
e2e_move 880 $TAB_Y
xdotool click 3
e2e_settle
e2e_shot
check "a right click near the right edge opens a menu that reaches past the window" \
    test "$(e2e_pixel 880 $TAB_Y)$(e2e_pixel 930 $((TAB_Y + 30)))" = CCCCCCF2F2F2
check "the menu is a top-level window of its own" \
    test -n "$(xwininfo -root -children | grep -E '^ +0x[0-9a-f]+ \(has no name\): .*nimbtabs-showcase')"
e2e_click 1000 500 # on the bare desktop, past the program's window
e2e_shot
check "a click outside the program closes the menu" test "$(e2e_pixel 930 $((TAB_Y + 30)))" != F2F2F2
check "and reaches nothing of the program" title_is "Home - NimbTabs showcase (19 tabs)"

# --- The tab menu: "Close tabs to the right" on the second tab --------------------------------
e2e_move "$(tab_x 1)" $TAB_Y
xdotool click 3
e2e_settle
e2e_shot
check "a right click opens the menu below the pointer (its frame and face)" \
    test "$(e2e_pixel "$(tab_x 1)" $TAB_Y)$(e2e_pixel $(($(tab_x 1) + 100)) $((TAB_Y + 30)))" = CCCCCCF2F2F2
# Rows from the menu's top: New tab, Close tab, a line, Close other tabs, Close tabs to the right.
e2e_click "$(($(tab_x 1) + 40))" $((TAB_Y + 2 + 22 + 22 + 9 + 22 + 11))
check "Close tabs to the right leaves two tabs; the right press selected nothing" \
    title_is "Home - NimbTabs showcase (2 tabs)"
key Escape
e2e_move "$(tab_x 0)" $TAB_Y
xdotool click 3
e2e_settle
key Down Down Return
check "from the keyboard, Close tab on the first tab closes Home" \
    title_is "Mail - NimbTabs showcase (1 tab)"
key shift+F10 Down Return
check "Shift+F10 then New tab adds a tab and selects it" \
    title_is "New tab 1 - NimbTabs showcase (2 tabs)"

# --- Under a window manager the menu stays a pop-up: unframed, and the window keeps the keys -
if e2e_start_wm; then
    e2e_settle 1
    # The manager frames the window: its client area moved.
    WIN_X=$(xwininfo -id "$E2E_WIN" | sed -n 's/.*Absolute upper-left X: *//p')
    WIN_Y=$(xwininfo -id "$E2E_WIN" | sed -n 's/.*Absolute upper-left Y: *//p')
    xdotool windowactivate --sync "$E2E_WIN" 2>/dev/null
    e2e_move "$(tab_x 0)" $TAB_Y
    xdotool click 3
    e2e_settle
    e2e_shot
    check "a right click opens the menu at the pointer, unframed" \
        test "$(e2e_pixel "$(tab_x 0)" $TAB_Y)$(e2e_pixel $(($(tab_x 0) + 60)) $((TAB_Y + 30)))" = CCCCCCF2F2F2
    check "the window keeps the keyboard" test "$(xdotool getactivewindow)" = "$E2E_WIN"
    key Down Return
    check "so the keys work the menu: New tab" title_is "New tab 2 - NimbTabs showcase (3 tabs)"
else
    echo "FAILED: no window manager to run under"
    E2E_FAILURES=$((E2E_FAILURES + 1))
fi

echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" -eq 0 ]
