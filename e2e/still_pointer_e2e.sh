#!/usr/bin/env bash
# The real nimbtabs-showcase in a private X server under openbox, its window moved under a
# pointer that stays still: the pointer rests on a tab's lit close button, the window goes up
# until the pointer lies over the page, and then a click there closes nothing. The light goes
# as the window moves, before any click, and a tab under the pointer after a move is the one
# a click acts on.
# Usage: still_pointer_e2e.sh path/to/nimbtabs-showcase
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
E2E_PROGRAM=$(realpath "$1")

e2e_need Xvfb xdotool import convert xdpyinfo xwininfo openbox wmctrl || exit 1

e2e_start || exit 1
trap e2e_stop EXIT
e2e_start_wm || exit 1

e2e_launch "$E2E_PROGRAM" ' - NimbTabs showcase \(' || exit 1
e2e_settle 1

title() { xdotool getwindowname "$E2E_WIN"; }
# The client area's place on the screen, frame or not.
origin() {
    WIN_X=$(xwininfo -id "$E2E_WIN" | sed -n 's/.*Absolute upper-left X: *//p')
    WIN_Y=$(xwininfo -id "$E2E_WIN" | sed -n 's/.*Absolute upper-left Y: *//p')
}
# Moves the window by (DX, DY) through the window manager, the pointer left where it is, and
# waits until the client area stands there.
move_window_by() {
    local want_x=$((WIN_X + $1)) want_y=$((WIN_Y + $2)) frame_x frame_y _
    # xdotool places the frame, whose corner lies the frame's offsets up and left of the client
    # area's.
    frame_x=$((want_x - $(xwininfo -id "$E2E_WIN" | sed -n 's/.*Relative upper-left X: *//p')))
    frame_y=$((want_y - $(xwininfo -id "$E2E_WIN" | sed -n 's/.*Relative upper-left Y: *//p')))
    xdotool windowmove --sync "$E2E_WIN" "$frame_x" "$frame_y" 2>/dev/null
    for _ in $(seq 1 40); do
        origin
        [ "$WIN_X" = "$want_x" ] && [ "$WIN_Y" = "$want_y" ] && break
        sleep 0.05
    done
    e2e_settle 0.5
}
# Checksum of tab I's close button (the default skin: a 31 x 16 sheet frame whose right edge
# stands 4 pixels in from the tab's right edge; psFit with twenty tabs at MinTabWidth 90,
# widened to fill the room, puts tab i at about 86 i), less the columns at its sides, where
# the next tab's edge overlaps it. Only the selected tab shows its close button (the
# showcase's tabs are narrower than its CloseButtonMinWidth); over another tab the region
# shows that tab's hot look.
close_button() { e2e_region $((85 * $1 + 57)) 1 26 16; }
close_x() { echo $((85 * $1 + 70)); }
CLOSE_Y=9

# The window starts low on the screen, so that it can move up under the pointer.
origin
move_window_by 0 $((200 - WIN_Y))
check "the window moved down to start" test "$WIN_Y" = 200
xdotool windowactivate --sync "$E2E_WIN" 2>/dev/null
e2e_move 450 400
e2e_settle
e2e_shot
UNLIT=$(close_button 0)
UNLIT_NEXT=$(close_button 1)
check "the showcase opens with twenty tabs" test "$(title)" = "Home - NimbTabs showcase (20 tabs)"

# --- The pointer rests on Home's close button: it lights ----------------------------------
e2e_move "$(close_x 0)" $CLOSE_Y
e2e_settle 0.5
e2e_shot
LIT=$(close_button 0)
check "the close button under the pointer lights" test "$LIT" != "$UNLIT"

# --- The window goes up under the still pointer, which now lies over the page ---------------
eval "$(xdotool getmouselocation --shell)"
POINTER_BEFORE="$X,$Y"
move_window_by 0 -180
eval "$(xdotool getmouselocation --shell)"
check "the pointer stayed where it was" test "$X,$Y" = "$POINTER_BEFORE"
check "the window's client area moved up 180 pixels" test "$WIN_Y" = 20
e2e_shot
check "the light went as the window moved" test "$(close_button 0)" = "$UNLIT"
xdotool click 1
e2e_settle 0.5
check "a click over the page closes nothing" test "$(title)" = "Home - NimbTabs showcase (20 tabs)"
e2e_shot
check "and lights nothing" test "$(close_button 0)" = "$UNLIT"

# --- Back under the pointer, one tab further: the click acts on the tab under it now ------
e2e_move 450 400
e2e_settle
e2e_move "$(close_x 0)" $CLOSE_Y
e2e_settle 0.5
move_window_by -86 0
e2e_shot
check "the next tab, News, lights under the still pointer" \
    test "$(close_button 1)" != "$UNLIT_NEXT"
check "and the close button that was under it goes out" test "$(close_button 0)" = "$UNLIT"
xdotool click 1
e2e_settle 0.5
check "a click acts on the tab now under the pointer: News is selected, nothing closes" \
    test "$(title)" = "News - NimbTabs showcase (20 tabs)"

echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" -eq 0 ]
