#!/usr/bin/env bash
# The real nimbtabs-showcase with its tabs in a column down the left (--tabs left), in a private
# X server under openbox, as a user meets it: a click selects a row, Down moves to the next,
# a tab pulled out by the column's side is torn off into a window of its own (whose strip runs
# along the top), and dragged from that window's strip back into the column, where the window
# it leaves closes. The window titles name the selected tab and count the tabs.
# Usage: side_e2e.sh path/to/nimbtabs-showcase
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
E2E_PROGRAM=$(realpath "$1")

e2e_need Xvfb xdotool xwininfo openbox || exit 1

e2e_start || exit 1
trap e2e_stop EXIT
e2e_start_wm || exit 1

e2e_launch_showcase "$E2E_PROGRAM" --tabs left || exit 1
MAIN=$E2E_WIN
e2e_settle 1

origin() {
    ORIGIN_X=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
    ORIGIN_Y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
}
title() { xdotool getwindowname "$1"; }
title_is() { [ "$(title "${2:-$MAIN}")" = "$1" ]; }
click_at() {
    xdotool mousemove --sync "$1" "$2"
    xdotool click 1
    e2e_settle
}
windows_with() {
    local pattern
    if [ "$1" = 1 ]; then pattern=' - NimbTabs showcase \(1 tab\)$'; else pattern=" - NimbTabs showcase \\($1 tabs\\)\$"; fi
    xdotool search --onlyvisible --name "$pattern" 2>/dev/null
}
# The column is 220 wide; tab i is the row from 25 i, its middle at 25 i + 12.
row_y() { echo $((25 * $1 + 12)); }
ROW_X=100

check "the showcase opens with twenty tabs down the left" \
    test "$(title "$MAIN")" = "Home - NimbTabs showcase (20 tabs)"
origin "$MAIN"
MAIN_X=$ORIGIN_X MAIN_Y=$ORIGIN_Y

click_at $((MAIN_X + ROW_X)) $((MAIN_Y + $(row_y 3)))
check "a click on the fourth row selects Mail" title_is "Mail - NimbTabs showcase (20 tabs)"
xdotool key Down
e2e_settle 0.3
check "Down selects the row below" title_is "Maps - NimbTabs showcase (20 tabs)"

# --- Torn off by the column's side onto the page ---------------------------------------------
from_x=$((MAIN_X + ROW_X)) from_y=$((MAIN_Y + $(row_y 2)))
xdotool mousemove --sync "$from_x" "$from_y"
e2e_settle 0.2
xdotool mousedown 1
for step in 10 30 60 100 160 220 300; do
    xdotool mousemove --sync $((from_x + step)) "$from_y"
    sleep 0.05
done
xdotool mousemove --sync $((MAIN_X + 500)) $((MAIN_Y + 300))
e2e_settle 0.3
xdotool mouseup 1
e2e_settle 0.8
TORN=$(windows_with 1 | head -n 1)
check "a window holding the torn-off tab opens" test -n "$TORN"
[ -n "$TORN" ] && check "it is titled after its tab" \
    test "$(title "$TORN")" = "Weather for the coming week in the mountains - NimbTabs showcase (1 tab)"
# The press selected the tab it lifted; the one that takes its place is selected now.
check "the column keeps nineteen tabs, the next one selected" \
    title_is "Mail - NimbTabs showcase (19 tabs)" "$MAIN"

# --- From the new window's top strip back into the column --------------------------------------
if [ -n "$TORN" ]; then
    origin "$TORN"
    from_x=$((ORIGIN_X + 45)) from_y=$((ORIGIN_Y + 14))
    xdotool mousemove --sync "$from_x" "$from_y"
    e2e_settle 0.2
    xdotool mousedown 1
    for step in 10 20 40 60 80; do
        xdotool mousemove --sync "$from_x" $((from_y + step))
        sleep 0.05
    done
    # Over the upper half of the column's second row: it lands before News.
    xdotool mousemove --sync $((MAIN_X + ROW_X)) $((MAIN_Y + 28))
    sleep 0.1
    xdotool mousemove --sync $((MAIN_X + ROW_X)) $((MAIN_Y + 30))
    e2e_settle 0.3
    xdotool mouseup 1
    e2e_settle 0.8
    check "home again in the column, selected" \
        test "$(title "$MAIN")" = "Weather for the coming week in the mountains - NimbTabs showcase (20 tabs)"
    check "the window it left has closed" test -z "$(windows_with 1)"
fi
echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" -eq 0 ]
