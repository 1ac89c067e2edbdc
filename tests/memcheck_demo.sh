#!/usr/bin/env bash
# Runs the demo on its in-memory screen under valgrind's memcheck, through a pointer session
# that adds tabs, selects one, closes one and drags the band in psScroll, then writes the
# screenshot. Fails on any invalid read or write, any use of an undefined value and any block
# definitely lost. fontconfig, pango and glib keep blocks to the end that are still reachable
# or possibly lost; those are not counted. The one definite loss inside fontconfig's own
# configuration parser is suppressed by memcheck.supp beside this script.
#
#   tests/memcheck_demo.sh PATH/TO/nimbtabs-demo
#
# Exits 77 (which ctest reports as skipped) when valgrind is not installed.
set -euo pipefail
demo=${1:?usage: memcheck_demo.sh PATH/TO/nimbtabs-demo}
if ! command -v valgrind >/dev/null 2>&1; then
    echo "memcheck_demo: valgrind is not installed; skipping the memory check" >&2
    exit 77
fi

# Form client coordinates: the strip spans 0..491 x 7..34; its band is rows 31..34.
steps=(
    "click 478 19" "click 478 19" "click 478 19" "click 478 19" # add: eight tabs
    "click 200 17"                                              # select the fourth
    "click 10 160"                                              # ShowCloseButtons on
    "click 170 13"                                              # close the third
    "click 98 205" "click 78 236"                                # paint style: psScroll
    "move 100 32" "press" "move 300 32" "move 450 32" "release" # drag the band
    "move 250 100"
)
script=$(IFS=';'; echo "${steps[*]}")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

status=0
valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
    --errors-for-leak-kinds=definite --show-leak-kinds=definite --track-origins=yes \
    --suppressions="$(dirname "$0")/memcheck.supp" \
    --log-file="$out/memcheck.log" \
    "$demo" --screenshot "$out/shot.png" --script "$script" || status=$?
if [ "$status" -ne 0 ]; then
    cat "$out/memcheck.log"
else
    grep -E "ERROR SUMMARY|definitely lost" "$out/memcheck.log" || true
fi
[ -s "$out/shot.png" ] || { echo "memcheck_demo: no screenshot written" >&2; exit 1; }
exit $status
