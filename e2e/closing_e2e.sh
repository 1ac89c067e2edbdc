#!/usr/bin/env bash
# The showcase's fitted tabs closed and selected in a private X server as a user does, watched
# through the window title (the selected tab's caption and the count): a click on the right
# part of a narrow background tab selects it, since only the selected tab shows its close
# button there; a tab closed to the left of the selected one leaves the selection on its tab;
# and the selected tab's own close button, centred on it, closes it.
# Usage: closing_e2e.sh path/to/nimbtabs-showcase
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
E2E_PROGRAM=$(realpath "$1")

e2e_need Xvfb xdotool xdpyinfo xwininfo || exit 1

e2e_start || exit 1
trap e2e_stop EXIT

e2e_launch_showcase "$E2E_PROGRAM" || exit 1

title() { xdotool getwindowname "$E2E_WIN"; }
title_is() { [ "$(title)" = "$1" ]; }
# psFit with 20 tabs at MinTabWidth 90 scrolls: tab i stands from 85 i. Its close button, were
# it shown, would take columns 85 i + 55 to 85 i + 85; the centred one rows 6 to 21.
tab_x() { echo $((85 * $1 + 45)); }
button_x() { echo $((85 * $1 + 70)); }
TAB_Y=14

check "the title names the first tab and counts twenty" title_is "Home - NimbTabs showcase (20 tabs)"

e2e_move "$(button_x 2)" $TAB_Y
e2e_settle
e2e_click "$(button_x 2)" $TAB_Y
check "a click where a narrow background tab's close button would be selects the tab" \
    title_is "Weather for the coming week in the mountains - NimbTabs showcase (20 tabs)"

e2e_move "$(tab_x 1)" $TAB_Y
xdotool click 2
e2e_settle
check "a middle click on News, left of it, leaves the selection on Weather" \
    title_is "Weather for the coming week in the mountains - NimbTabs showcase (19 tabs)"

e2e_move "$(button_x 1)" $TAB_Y
e2e_settle
e2e_click "$(button_x 1)" $TAB_Y
check "the selected tab's close button closes it, and the tab after it is selected" \
    title_is "Mail - NimbTabs showcase (18 tabs)"

echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" -eq 0 ]
