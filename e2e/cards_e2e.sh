#!/usr/bin/env bash
# The showcase with cards on hover (--tab-cards) in a private X server: a card with
# the page's preview opens below a tab the pointer rests on, follows the pointer to the next tab,
# and goes on a key and when the pointer leaves the strip.
# Usage: cards_e2e.sh path/to/nimbtabs-showcase
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
E2E_PROGRAM=$(realpath "$1")

e2e_need Xvfb xdotool import convert xdpyinfo || exit 1

e2e_start || exit 1
trap e2e_stop EXIT

e2e_launch_showcase "$E2E_PROGRAM" --tab-cards || exit 1

# psFit with 20 tabs at MinTabWidth 90 scrolls: tab i stands from 85 i, its middle at 85 i + 45.
tab_x() { echo $((85 * $1 + 45)); }
TAB_Y=14
PAGE=FFFFFF    # the page below the strip
PREVIEW=F0F0F0 # the face of the preview the showcase draws
# Row 120 lies inside a card's preview, well below the strip and the card's text.
card_at() { [ "$(e2e_pixel "$1" 120)" = "$PREVIEW" ]; }
page_at() { [ "$(e2e_pixel "$1" 120)" = "$PAGE" ]; }

e2e_shot
check "no card while the pointer rests on the page" page_at "$(tab_x 5)"

e2e_move "$(tab_x 5)" $TAB_Y # "A very long article title that no tab can show"
sleep 1
e2e_shot
check "a card with the page's preview opens below the rested-on tab" card_at "$(tab_x 5)"

e2e_move "$(tab_x 8)" $TAB_Y
sleep 1
e2e_shot
check "the next tab's card takes its place" card_at "$(tab_x 8)"
check "and the first card has gone" page_at "$(tab_x 5)"

xdotool key --clearmodifiers Escape
e2e_settle
e2e_shot
check "a key closes the card" page_at "$(tab_x 8)"

e2e_move "$(tab_x 3)" $TAB_Y
sleep 1
e2e_move "$(tab_x 3)" 300
e2e_settle
e2e_shot
check "leaving the strip closes the card" page_at "$(tab_x 3)"

echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" -eq 0 ]
