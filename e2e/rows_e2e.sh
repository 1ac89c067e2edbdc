#!/usr/bin/env bash
# The showcase with its strip along the bottom edge and its tabs in rows (--bottom --rows), in a
# private X server: a click selects a tab in each row, a drag carries a tab into another row,
# and Ctrl+Shift+B and Ctrl+Shift+R put the strip back along the top in one row.
# Usage: rows_e2e.sh path/to/nimbtabs-showcase
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
SHOWCASE=$(realpath "$1")

e2e_need Xvfb xdotool import convert xdpyinfo || exit 1

e2e_start || exit 1
trap e2e_stop EXIT

e2e_launch_showcase "$SHOWCASE" --bottom --rows || exit 1
title() { xdotool getwindowname "$E2E_WIN"; }
titled() { case "$(title)" in "$1 - NimbTabs showcase (20 tabs)") true ;; *) false ;; esac; }

# Twenty tabs of 120 columns overlapping by 5 and the add button take three rows of 900
# columns, seven tabs a row, 25 rows each; along the bottom edge the first row is the lowest
# (rows 575 to 599), the second above it and the third above that.
e2e_click 175 587
check "a click in the first row selects News ($(title))" titled "News"
e2e_click 175 562
check "a click in the second row selects Photos ($(title))" titled "Photos"
e2e_click 60 537
check "a click in the third row selects the fifteenth tab ($(title))" titled "Recipes for a rainy afternoon"

# Photos (the ninth tab, second in the second row) dragged up onto the third row's fourth tab.
e2e_move 175 562
xdotool mousedown 1
for y in 558 552 546 540 537; do e2e_move 185 $y; sleep 0.05; done
for x in 250 320 390 405; do e2e_move $x 537; sleep 0.05; done
xdotool mouseup 1
e2e_settle
e2e_click 405 537
check "Photos now stands in the third row ($(title))" titled "Photos"

xdotool key --clearmodifiers ctrl+shift+b
e2e_settle
e2e_click 175 12
check "along the top the first row is the highest ($(title))" titled "News"
xdotool key --clearmodifiers ctrl+shift+r
e2e_settle
e2e_shot
check "in one row again the strip is a row high: the page starts below it" \
    test "$(e2e_pixel 450 60)" = FFFFFF
e2e_click 60 12
check "a click along the top selects Home ($(title))" titled "Home"

echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" = 0 ]
