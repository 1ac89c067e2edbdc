#!/usr/bin/env bash
# The showcase with the tabs' states on (--tab-states), in a private X server: News's spinner
# turns while it is busy, its first 10 s, and once nothing is busy the idle window uses no CPU:
# no timer wakes it; nor does it once a closed tab's slide is over. Ctrl+Shift+F12 shows a tab
# that needs attention, and Ctrl+Shift+PgDn / PgUp move it.
# Usage: tab_states_e2e.sh path/to/nimbtabs-showcase
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
SHOWCASE=$(realpath "$1")

e2e_need Xvfb xdotool import convert xdpyinfo || exit 1

e2e_start || exit 1
trap e2e_stop EXIT

# e2e_launch starts a program without arguments: a wrapper gives the showcase its option.
printf '#!/bin/sh\nexec "%s" --tab-states\n' "$SHOWCASE" >"$E2E_DIR/showcase-states"
chmod +x "$E2E_DIR/showcase-states"
STARTED=$(date +%s%N)
e2e_launch "$E2E_DIR/showcase-states" ' - NimbTabs showcase \(' || exit 1
# The pointer rests off the window, so no hint or hover asks for a repaint.
xdotool mousemove 1200 780
e2e_settle

# The CPU time the program has used, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_APP/stat"; }

# Home is pinned (36 wide) and News second: its spinner stands in its icon's place, from
# column 31 + IconX 3, row IconY 4, 16 pixels square.
SPINNER="34 4 16 16"
e2e_shot
first=$(e2e_region $SPINNER)
sleep 0.25
e2e_shot
second=$(e2e_region $SPINNER)
check "News's spinner turns while it is busy" test "$first" != "$second"

# Ten seconds after the start News is loaded; wait a little past that.
elapsed_ms=$((($(date +%s%N) - STARTED) / 1000000))
[ "$elapsed_ms" -lt 11000 ] && sleep "$(awk "BEGIN { print (11000 - $elapsed_ms) / 1000 }")"
e2e_shot
first=$(e2e_region $SPINNER)
sleep 0.5
e2e_shot
second=$(e2e_region $SPINNER)
check "once News is loaded its icon stands still" test "$first" = "$second"

before=$(cpu_ticks)
sleep 3
after=$(cpu_ticks)
# A tick is 10 ms; a spinner at 80 ms a frame would take several over three seconds.
check "the idle window uses no CPU once nothing is busy ($((after - before)) ticks in 3 s)" \
    test $((after - before)) -le 1

# Tabs slide (Animate): a tab closed by a middle click narrows away and the others slide into
# its place; once they are there, the window rests again.
e2e_move 300 14
xdotool click 2
sleep 0.5
xdotool mousemove 1200 780
e2e_settle
title=$(xdotool getwindowname "$E2E_WIN")
check "a middle click closed a tab ($title)" eval 'case "$title" in *"(19 tabs)") true ;; *) false ;; esac'
before=$(cpu_ticks)
sleep 3
after=$(cpu_ticks)
check "the window rests once the tabs are in their places ($((after - before)) ticks in 3 s)" \
    test $((after - before)) -le 1

# --- The tabs that call for the user: Ctrl+Shift+F12 shows one, Ctrl+Shift+PgDn / PgUp move it -
xdotool windowfocus --sync "$E2E_WIN" 2>/dev/null
xdotool key --clearmodifiers ctrl+shift+F12
e2e_settle
title=$(xdotool getwindowname "$E2E_WIN")
check "Ctrl+Shift+F12 shows a tab that needs attention ($title)" \
    eval 'case "$title" in Mail*|Chat*|Calendar*) true ;; *) false ;; esac'
xdotool mousemove 1200 780
e2e_settle
e2e_shot
before=$(e2e_region 0 0 900 30)
xdotool key --clearmodifiers ctrl+shift+Next
e2e_settle 0.5
e2e_shot
moved=$(e2e_region 0 0 900 30)
check "Ctrl+Shift+PgDn moves the selected tab" test "$moved" != "$before"
check "and it stays selected ($(xdotool getwindowname "$E2E_WIN"))" \
    test "$(xdotool getwindowname "$E2E_WIN")" = "$title"
xdotool key --clearmodifiers ctrl+shift+Prior
e2e_settle 0.5
e2e_shot
check "Ctrl+Shift+PgUp moves it back" test "$(e2e_region 0 0 900 30)" != "$moved"
# The keys showed the focus frame, so the strip is compared with itself after the first move.
xdotool key --clearmodifiers ctrl+shift+Next
e2e_settle 0.5
e2e_shot
check "and Ctrl+Shift+PgDn again puts it where it went first" \
    test "$(e2e_region 0 0 900 30)" = "$moved"

echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" = 0 ]
