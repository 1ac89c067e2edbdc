#!/usr/bin/env bash
# Drives the real nimbtabs-demo in a private X server, as a user would, and checks what the
# screen shows. Usage: demo_e2e.sh path/to/nimbtabs-demo
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
E2E_DEMO=$(realpath "$1")

e2e_need Xvfb xdotool import convert xdpyinfo || exit 1

e2e_start || exit 1
trap e2e_stop EXIT
e2e_launch || exit 1
xdotool windowfocus --sync "$E2E_WIN" 2>/dev/null

STRIP_Y=7   # the strip's top in the client area
strip() { echo $((STRIP_Y + $1)); }

# --- The window ----------------------------------------------------------------------------
check "the window is titled 'TNimbTabs Example'" test "$(xdotool getwindowname "$E2E_WIN")" = "TNimbTabs Example"
check "the client area is 492 x 249 (got ${WIN_W} x ${WIN_H})" test "$WIN_W" = 492 -a "$WIN_H" = 249

# The window offers no maximize: the Motif hints carry the functions move, resize, minimize and
# close (0x2e) and the decorations border, resize handles, title, menu and minimize (0x3e).
hints=$(xprop -id "$E2E_WIN" _MOTIF_WM_HINTS 2>/dev/null | sed 's/.*= //')
check "_MOTIF_WM_HINTS offers every function but maximize (got '$hints')" \
    test "$hints" = "0x3, 0x2e, 0x3e, 0x0, 0x0"

# --- The strip as it starts ----------------------------------------------------------------
e2e_move 300 200
e2e_settle
e2e_shot
band_ok=true
for x in 3 100 240 380 489; do
    [ "$(e2e_pixel $x $(strip 25))" = AEDEF5 ] || band_ok=false
    [ "$(e2e_pixel $x $(strip 26))" = 9ED6F2 ] || band_ok=false
    [ "$(e2e_pixel $x $(strip 27))" = 8FC9E5 ] || band_ok=false
done
check "the band's rows 25 to 27 carry the band colours across the strip" $band_ok
START_SHOT=$E2E_SHOT

# --- A resize sequence returns to the designed layout --------------------------------------
# Shrinking below the panel's height and growing back once left the panel taller by the lost
# amount, covering the first row of check boxes.
start_client=$(e2e_region 0 0 492 249)
for size in "492 130" "302 116" "700 400" "492 249"; do
    xdotool windowsize --sync "$E2E_WIN" $size 2>/dev/null || xdotool windowsize "$E2E_WIN" $size
    e2e_settle 0.2
done
e2e_move 300 200
e2e_settle
e2e_shot
check "after 492x130, 302x116 and 700x400 the window at 492x249 looks as it started" \
    test "$start_client" = "$(e2e_region 0 0 492 249)"

# --- ShowCloseButtons puts a close button on the selected tab ------------------------------
before=$(e2e_region 85 $(strip 1) 31 16)
e2e_click 10 160
e2e_move 300 200
e2e_settle
e2e_shot
check "ticking ShowCloseButtons draws a close button on the selected tab" test "$before" != "$(e2e_region 85 $(strip 1) 31 16)"
e2e_click 10 160 # untick again
e2e_move 300 200
e2e_settle

# --- UpDown1's down arrow narrows the tabs: select the second tab to see its left edge -----
e2e_click 170 $(strip 12)
e2e_move 300 200
e2e_settle
e2e_shot
edge=$(e2e_pixel 115 $(strip 12))
left_of_edge=$(e2e_pixel 114 $(strip 12))
e2e_click 250 188
e2e_move 300 200
e2e_settle
e2e_shot
check "at MaxTabWidth 119 the second tab's left edge moves from 115 to 114" \
    test "$edge" != "$left_of_edge" -a "$(e2e_pixel 114 $(strip 12))" = "$edge"
e2e_click 250 177 # back to 120
e2e_move 300 200
e2e_settle

# --- Hover lights a tab --------------------------------------------------------------------
e2e_shot
plain=$(e2e_pixel 300 $(strip 15))
e2e_move 300 $(strip 12)
e2e_settle
e2e_shot
hot=$(e2e_pixel 300 $(strip 15))
is_sand() { local c=$1; [ $((16#${c:0:2})) -gt $((16#${c:4:2})) ]; }
is_blue() { local c=$1; [ $((16#${c:4:2})) -gt $((16#${c:0:2})) ]; }
check "a plain tab is blue-grey ($plain) and the hovered one sand-coloured ($hot)" eval 'is_blue $plain && is_sand $hot'

# --- A click selects the tab and the panel names it ----------------------------------------
panel_before=$(e2e_region 150 60 200 60)
e2e_click 300 $(strip 12)
e2e_move 300 200
e2e_settle
e2e_shot
selected=$(e2e_pixel 300 $(strip 15))
check "the clicked tab shows the selected look ($selected)" eval 'is_blue $selected && [ "$selected" != "$plain" ]'
check "the panel caption changes with the selection" test "$panel_before" != "$(e2e_region 150 60 200 60)"

# --- A close button deletes its tab --------------------------------------------------------
e2e_click 10 160 # ShowCloseButtons
e2e_move 300 200
e2e_settle
e2e_shot
add_before=$(e2e_region 440 $(strip 3) 50 20)
e2e_click $((230 + 100)) $(strip 8) # the selected third tab's close button
e2e_move 300 200
e2e_settle
e2e_shot
check "closing a tab moves the add button left (one tab fewer)" test "$add_before" != "$(e2e_region 440 $(strip 3) 50 20)"

# --- The add button adds up to eight tabs, then nothing ------------------------------------
for x in 356 471 481 481 481; do
    e2e_click $x $(strip 12)
done
e2e_shot
eight=$(e2e_region 0 0 492 40)
e2e_click 481 $(strip 12)
e2e_shot
check "with eight tabs another click on the add button changes nothing" test "$eight" = "$(e2e_region 0 0 492 40)"

# --- psScroll: drag the band ---------------------------------------------------------------
e2e_click 96 205          # open the combo box
e2e_click 80 236          # "psScroll"
e2e_move 300 200
e2e_settle
e2e_shot
thumb_start=$(e2e_pixel 120 $(strip 26))
xdotool mousemove --sync $((WIN_X + 100)) $((WIN_Y + $(strip 26)))
xdotool mousedown 1
e2e_settle 0.2
xdotool mousemove_relative --sync 150 0
e2e_settle
e2e_shot
thumb_left_gone=$(e2e_pixel 60 $(strip 26))
thumb_here=$(e2e_pixel 300 $(strip 26))
check "the thumb follows the drag (was $thumb_start at 120; now $thumb_left_gone at 60, $thumb_here at 300)" \
    test "$thumb_left_gone" != "$thumb_here"
xdotool mousemove_relative --sync 1000 300
e2e_settle 0.2
e2e_pointer
check "the pointer stays inside the band while dragging (at $POINTER_X, $POINTER_Y)" \
    test "$POINTER_X" -le 491 -a "$POINTER_Y" -ge $(strip 24) -a "$POINTER_Y" -le $(strip 27)
xdotool mouseup 1
e2e_settle 0.2
xdotool mousemove_relative --sync -- -50 -100
e2e_settle 0.2
e2e_pointer
check "after the release the pointer leaves the band freely (at $POINTER_X, $POINTER_Y)" test "$POINTER_Y" -lt $(strip 24)

# --- Closing ends the program with code 0 --------------------------------------------------
# Without a window manager there is no close button to press; a termination request reaches
# the program as the same quit event.
kill -TERM "$E2E_APP"
e2e_wait_exit "$E2E_APP" 20
code=$E2E_EXIT
E2E_APP=
check "closing the window ends the program with exit code 0 (got $code)" test "$code" = 0

# --- Under a window manager ----------------------------------------------------------------
# A window manager closes the window through WM_DELETE_WINDOW: the program ends with 0 and
# without an X error. (This once ended in "BadWindow ... X_SendEvent" and status 1.)
if e2e_start_wm; then
    e2e_launch || exit 1
    wmctrl -i -r "$E2E_WIN" -b add,maximized_vert,maximized_horz
    e2e_settle 0.5
    eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
    check "a maximize request leaves the window at 492 x 249 (got $WIDTH x $HEIGHT)" \
        test "$WIDTH" = 492 -a "$HEIGHT" = 249
    wmctrl -i -c "$E2E_WIN"
    e2e_wait_exit "$E2E_APP" 20
    code=$E2E_EXIT
    E2E_APP=
    check "closing through the window manager ends the program with 0 (got $code)" test "$code" = 0
    check "and without an X error" eval '! grep -q "X Error\|X error" "$E2E_DIR/app.log"'
else
    echo "FAILED: no window manager to run under"
    E2E_FAILURES=$((E2E_FAILURES + 1))
fi

# --- No X server at the display ------------------------------------------------------------
# SDL would fall back to its off-screen driver and run on, invisible; the program must fail at
# once and name the display.
display_number=$(e2e_free_display 141)
start=$(date +%s)
out=$(DISPLAY=":$display_number" timeout 20 "$E2E_DEMO" 2>&1)
code=$?
check "with no X server at :$display_number the demo fails (status $code, not 0 or a timeout)" \
    test "$code" -ne 0 -a "$code" -ne 124
check "at once ($(($(date +%s) - start)) s)" test $(($(date +%s) - start)) -le 5
check "and names the display: $out" eval 'printf "%s" "$out" | grep -q ":$display_number"'

echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" -eq 0 ]
