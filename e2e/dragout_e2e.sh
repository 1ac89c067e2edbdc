#!/usr/bin/env bash
# Drags tabs out of the real nimbtabs-showcase in a private X server under openbox, as a user
# would: torn off into a window of their own, back home (the window they leave closes), between
# two windows, a drag given up with Escape, and a tab torn off near the screen's edges. The
# window titles name the selected tab and count the tabs. No compositing manager runs here, so
# the dragged tab's image must show opaque.
# Usage: dragout_e2e.sh path/to/nimbtabs-showcase
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
E2E_PROGRAM=$(realpath "$1")

e2e_need Xvfb xdotool xdpyinfo xwininfo openbox wmctrl || exit 1

e2e_start || exit 1
trap e2e_stop EXIT
e2e_start_wm || exit 1

e2e_launch "$E2E_PROGRAM" ' - NimbTabs showcase \(' || exit 1
MAIN=$E2E_WIN
e2e_settle 1

# The client area's place on the screen, frame or not.
origin() {
    ORIGIN_X=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
    ORIGIN_Y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
}
title() { xdotool getwindowname "$1"; }
# The showcase windows holding N tabs: "(1 tab)" or "(N tabs)".
windows_with() {
    local pattern
    if [ "$1" = 1 ]; then pattern=' - NimbTabs showcase \(1 tab\)$'; else pattern=" - NimbTabs showcase \\($1 tabs\\)\$"; fi
    xdotool search --onlyvisible --name "$pattern" 2>/dev/null
}
# Presses at client point (x, y) of window W, pulls the tab down out of the strip in small
# steps, then goes to screen point (X, Y) in steps; the button stays down.
drag_out() {
    local win=$1 x=$2 y=$3 to_x=$4 to_y=$5 step
    origin "$win"
    local from_x=$((ORIGIN_X + x)) from_y=$((ORIGIN_Y + y))
    xdotool mousemove --sync "$from_x" "$from_y"
    e2e_settle 0.2
    xdotool mousedown 1
    for step in 10 20 40 60 80; do
        xdotool mousemove --sync "$from_x" $((from_y + step))
        sleep 0.05
    done
    for step in 1 2 3 4; do
        xdotool mousemove --sync $((from_x + (to_x - from_x) * step / 4)) \
            $((from_y + 80 + (to_y - from_y - 80) * step / 4))
        sleep 0.05
    done
    e2e_settle 0.2
}
drop() {
    xdotool mouseup 1
    e2e_settle 0.8
}
# psFit with 20 tabs at MinTabWidth 90: tab i stands from 85 i, its middle at 85 i + 45.
tab_x() { echo $((85 * $1 + 45)); }
TAB_Y=14

check "the showcase opens with twenty tabs" test "$(title "$MAIN")" = "Home - NimbTabs showcase (20 tabs)"

# --- Torn off onto the page: a new window at the drop point holds the tab -------------------
origin "$MAIN"
MAIN_X=$ORIGIN_X MAIN_Y=$ORIGIN_Y
drag_out "$MAIN" "$(tab_x 2)" $TAB_Y $((MAIN_X + 300)) $((MAIN_Y + 250))
e2e_shot
check "mid-drag the tab's image follows the pointer in a window of its own" \
    test -n "$(xwininfo -root -children | grep -E '^ +0x[0-9a-f]+ \(has no name\): .*nimbtabs-showcase')"
# The image's place on the screen, as W H X Y.
image_geometry() {
    xwininfo -root -children | grep -E '^ +0x[0-9a-f]+ \(has no name\): .*nimbtabs-showcase' |
        head -n 1 | sed -E 's/.* ([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+) .*/\1 \2 \3 \4/'
}
# What the screen shows of the image: its checksum, and how many colours it holds.
image_pixels() {
    local w h x y
    read -r w h x y <<<"$(image_geometry)"
    convert "$E2E_SHOT" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
image_colours() {
    local w h x y
    read -r w h x y <<<"$(image_geometry)"
    convert "$E2E_SHOT" -crop "${w}x${h}+${x}+${y}" +repage -format %k info:
}
check "the image shows the tab, its frame, icon and caption, not an empty box" \
    test "$(image_colours)" -ge 24
OVER_PAGE=$(image_pixels)
# Over the bare desktop beside the window the image shows the same pixels: nothing beneath
# shows through.
xdotool mousemove --sync $((MAIN_X + 960)) $((MAIN_Y + 500))
e2e_settle 0.3
e2e_shot
check "the image is opaque: the same over the page and over the bare desktop" \
    test "$(image_pixels)" = "$OVER_PAGE"
xdotool mousemove --sync $((MAIN_X + 300)) $((MAIN_Y + 250))
e2e_settle 0.3
drop
TORN=$(windows_with 1 | head -n 1)
check "a window holding the torn-off tab opens" test -n "$TORN"
[ -n "$TORN" ] && check "it is titled after its tab" \
    test "$(title "$TORN")" = "Weather for the coming week in the mountains - NimbTabs showcase (1 tab)"
check "the first window keeps nineteen tabs" test "$(title "$MAIN")" = "Mail - NimbTabs showcase (19 tabs)"
if [ -n "$TORN" ]; then
    origin "$TORN"
    check "the new window's client area opens at the drop point" \
        test $((ORIGIN_X - MAIN_X - 300)) -ge -40 -a $((ORIGIN_X - MAIN_X - 300)) -le 40 \
        -a $((ORIGIN_Y - MAIN_Y - 250)) -ge -40 -a $((ORIGIN_Y - MAIN_Y - 250)) -le 40
fi

# --- Dragged back home: the window it leaves closes -------------------------------------------
if [ -n "$TORN" ]; then
    drag_out "$TORN" 45 $TAB_Y $((MAIN_X + 80)) $((MAIN_Y + TAB_Y))
    drop
    check "home again between Home and News, selected" \
        test "$(title "$MAIN")" = "Weather for the coming week in the mountains - NimbTabs showcase (20 tabs)"
    check "the window it left has closed" test -z "$(windows_with 1)"
fi

# --- Between two windows ---------------------------------------------------------------------
# The second window is torn off past the screen's right edge and opens against it, over the
# first one's right part: the first one's strip shows above it, and its own strip shows right
# of the first one whichever is on top.
xdotool windowactivate --sync "$MAIN" 2>/dev/null
e2e_settle 0.5
drag_out "$MAIN" "$(tab_x 0)" $TAB_Y $((MAIN_X + 920)) $((MAIN_Y + 40))
drop
SECOND=$(windows_with 1 | head -n 1)
check "a second window opens with Home" test -n "$SECOND"
check "the first window has nineteen tabs" test "$(title "$MAIN")" = "Weather for the coming week in the mountains - NimbTabs showcase (19 tabs)"
if [ -n "$SECOND" ]; then
    origin "$SECOND"
    xdotool windowactivate --sync "$MAIN" 2>/dev/null
    e2e_settle 0.5
    eval "$(xdotool getwindowgeometry --shell "$SECOND")"
    # The first window's third tab now is "Mail"; it goes after Home in the second window,
    # dropped on the part of its strip right of the first window.
    drag_out "$MAIN" "$(tab_x 2)" $TAB_Y $(((MAIN_X + 900 + ORIGIN_X + WIDTH) / 2)) \
        $((ORIGIN_Y + TAB_Y))
    drop
    check "the second window now holds two tabs, the new one selected" \
        test "$(title "$SECOND")" = "Mail - NimbTabs showcase (2 tabs)"
    # The press selected Mail; its place, and so the selection, passes to Maps.
    check "the first window has eighteen" test "$(title "$MAIN")" = "Maps - NimbTabs showcase (18 tabs)"
fi

# --- Escape in mid-drag puts the tab back ----------------------------------------------------
xdotool windowactivate --sync "$MAIN" 2>/dev/null
e2e_settle 0.5
BEFORE=$(xdotool search --onlyvisible --name ' - NimbTabs showcase \(' | wc -l)
# The press selects the tab, as any press does: select it first, so the title tells the rest.
e2e_move() { xdotool mousemove --sync $((MAIN_X + $1)) $((MAIN_Y + $2)); }
e2e_click "$(tab_x 3)" $TAB_Y
SELECTED=$(title "$MAIN")
drag_out "$MAIN" "$(tab_x 3)" $TAB_Y $((MAIN_X + 400)) $((MAIN_Y + 300))
xdotool key Escape
e2e_settle 0.3
drop
check "after Escape the release changes nothing" test "$(title "$MAIN")" = "$SELECTED"
xdotool key --clearmodifiers ctrl+1
e2e_settle
xdotool key --clearmodifiers ctrl+4
e2e_settle
check "the tab is back in its place, fourth (Ctrl+4 selects it)" test "$(title "$MAIN")" = "$SELECTED"
check "and opens no window" \
    test "$(xdotool search --onlyvisible --name ' - NimbTabs showcase \(' | wc -l)" = "$BEFORE"

# --- Torn off near the screen's edges: the new window opens wholly on the screen --------------
SCREEN_W=$(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x.*/\1/p')
SCREEN_H=$(xdpyinfo | sed -n 's/.*dimensions: *[0-9]*x\([0-9]*\) .*/\1/p')
# The window's frame, as the window manager states it: left, right, top, bottom.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ' | tr ',' ' '
}
for corner in right bottom bottom-right; do
    case $corner in
    right) to_x=$((SCREEN_W - 4)) to_y=$((SCREEN_H / 2)) ;;
    bottom) to_x=$((SCREEN_W / 3)) to_y=$((SCREEN_H - 4)) ;;
    bottom-right) to_x=$((SCREEN_W - 4)) to_y=$((SCREEN_H - 4)) ;;
    esac
    xdotool windowactivate --sync "$MAIN" 2>/dev/null
    e2e_settle 0.5
    BEFORE=$(windows_with 1 | sort)
    drag_out "$MAIN" "$(tab_x 5)" $TAB_Y "$to_x" "$to_y"
    drop
    EDGE=$(comm -13 <(echo "$BEFORE") <(windows_with 1 | sort) | head -n 1)
    check "torn off near the $corner edge, a window opens" test -n "$EDGE"
    [ -n "$EDGE" ] || continue
    origin "$EDGE"
    eval "$(xdotool getwindowgeometry --shell "$EDGE")"
    read -r FL FR FT FB <<<"$(frame_extents "$EDGE")"
    check "near the $corner edge the window, frame and all, is wholly on the screen" \
        test $((ORIGIN_X - ${FL:-0})) -ge 0 -a $((ORIGIN_Y - ${FT:-0})) -ge 0 \
        -a $((ORIGIN_X + WIDTH + ${FR:-0})) -le "$SCREEN_W" \
        -a $((ORIGIN_Y + HEIGHT + ${FB:-0})) -le "$SCREEN_H"
    # It opens as near the drop point as it can: against the edge it was dropped at.
    case $corner in
    right | bottom-right) check "and against the right edge" \
        test $((SCREEN_W - ORIGIN_X - WIDTH - ${FR:-0})) -le 8 ;;
    esac
    case $corner in
    bottom | bottom-right) check "and against the bottom edge" \
        test $((SCREEN_H - ORIGIN_Y - HEIGHT - ${FB:-0})) -le 8 ;;
    esac
    wmctrl -i -c "$EDGE"
    e2e_settle 0.8
done

# --- The program ends with its last window, the first one or not -----------------------------
if [ -n "$SECOND" ]; then
    wmctrl -i -c "$MAIN"
    e2e_settle 1
    check "closing the first window leaves the program running" kill -0 "$E2E_APP"
    wmctrl -i -c "$SECOND"
    e2e_wait_exit "$E2E_APP" 10
    E2E_APP=
    check "closing the last window ends it" test "$E2E_EXIT" = 0
fi

echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" -eq 0 ]
