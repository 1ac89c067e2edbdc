#!/usr/bin/env bash
# Makes the README's pictures with the programs themselves, each on its in-memory screen:
#
#   demo.png            the demo window
#   demo@2x.png         the same at scale 2, drawn from the skin's 2x sheets
#   showcase-menu.png   the showcase after a right click on a tab: its context menu open
#   showcase-hint.png   the showcase after the pointer rests on a cut tab: the hint naming it
#   showcase-left.png   the showcase with its tabs in a column down the left (--tabs left)
#   showcase-right@2x.png  the same down the right at scale 2
#   showcase-collapsed.png the left column collapsed to icons, with the tabs' states on
#   skin-default.png    the default skin's contact sheet (nimbtabs-skin render)
#
# Usage: scripts/make-pictures.sh BUILD_DIR OUT_DIR     (scripts/make-pictures.sh build docs/images)
# The pictures are committed under docs/images; the ctest readme_pictures makes them again and
# fails when one no longer matches.
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR OUT_DIR" >&2
    exit 2
fi
build=$1
out=$2
src=$(cd "$(dirname "$0")/.." && pwd)
for program in nimbtabs-demo nimbtabs-showcase nimbtabs-skin; do
    if [ ! -x "$build/$program" ]; then
        echo "$0: $build/$program is missing; build it first (cmake --build $build)" >&2
        exit 1
    fi
done
mkdir -p "$out"

# Nothing from the caller's desktop may reach the pictures: no display, no scale of its own.
draw() { env -u DISPLAY -u WAYLAND_DISPLAY -u NIMB_SCALE "$@"; }

draw "$build/nimbtabs-demo" --screenshot "$out/demo.png"
draw "$build/nimbtabs-demo" --scale 2 --screenshot "$out/demo@2x.png"
# The right click lands on the second tab; the menu opens at the pointer.
draw "$build/nimbtabs-showcase" --screenshot "$out/showcase-menu.png" \
    --script "move 130 14; press right; release right"
# The sixth tab cuts its caption short; resting on it for the hint pause shows the whole one.
draw "$build/nimbtabs-showcase" --screenshot "$out/showcase-hint.png" \
    --script "move 470 14; wait 600"
draw "$build/nimbtabs-showcase" --tabs left --screenshot "$out/showcase-left.png"
draw "$build/nimbtabs-showcase" --tabs right --scale 2 --screenshot "$out/showcase-right@2x.png"
draw "$build/nimbtabs-showcase" --tabs left --collapsed --tab-states \
    --screenshot "$out/showcase-collapsed.png"
draw "$build/nimbtabs-skin" render "$src/assets/skin/default" -o "$out/skin-default.png" \
    >/dev/null
echo "made the pictures in $out"
