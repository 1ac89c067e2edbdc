#!/usr/bin/env bash
# The showcase without a display: run plainly it says so and fails; with --screenshot (and a
# script of the demo's steps) it writes a picture of its 900 x 600 client area; bad arguments
# fail with the usage. Usage: showcase_headless.sh path/to/nimbtabs-showcase
set -u
PROGRAM=$(realpath "$1")
failures=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
png_size() { od -An -tu1 -j16 -N8 "$1" 2>/dev/null | tr -s ' ' | sed 's/^ //'; }

out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" 2>&1)
code=$?
check "without a display it exits non-zero (got $code)" test "$code" -ne 0
check "and names --screenshot" test -n "$(printf '%s' "$out" | grep -e '--screenshot')"

dir=$(mktemp -d)
(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" --screenshot shot.png)
code=$?
check "--screenshot exits with code 0 (got $code)" test "$code" = 0
check "--screenshot writes a 900 x 600 PNG" test "$(png_size "$dir/shot.png")" = "0 0 3 132 0 0 2 88"
# As the demo's, a screenshot never opens a window, so the window module and SDL stay unloaded.
loaded=$(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=files "$PROGRAM" --screenshot shot.png 2>&1 |
    grep -c -e 'file=libSDL2' -e 'file=.*nimbtabs-sdl')
check "--screenshot loads neither SDL nor the window module (got $loaded loads)" test "$loaded" = 0

# Scaled as the demo is: by --scale, else NIMB_SCALE; the window is built in code at 1x.
png_wh() { od -An -tu4 --endian=big -j16 -N8 "$1" 2>/dev/null | tr -s ' ' | sed 's/^ //'; }
env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" --scale 2 --screenshot "$dir/scale2.png"
check "--scale 2 writes an 1800 x 1200 PNG (got $(png_wh "$dir/scale2.png"))" \
    test "$(png_wh "$dir/scale2.png")" = "1800 1200"
env -u DISPLAY -u WAYLAND_DISPLAY NIMB_SCALE=1.5 "$PROGRAM" --screenshot "$dir/scale15.png"
check "NIMB_SCALE=1.5 writes a 1350 x 900 PNG (got $(png_wh "$dir/scale15.png"))" \
    test "$(png_wh "$dir/scale15.png")" = "1350 900"
env -u DISPLAY -u WAYLAND_DISPLAY NIMB_SCALE=2 "$PROGRAM" --scale 1 --screenshot "$dir/scale1.png"
check "--scale 1 wins over NIMB_SCALE=2: the picture of the plain run" cmp -s "$dir/shot.png" "$dir/scale1.png"
env -u DISPLAY -u WAYLAND_DISPLAY NIMB_SCALE=wide "$PROGRAM" --screenshot "$dir/scalebad.png" 2>"$dir/scalebad.log"
check "a NIMB_SCALE that is no number is reported and ignored" \
    eval 'grep -q "^NIMB_SCALE ignored: " "$dir/scalebad.log" && cmp -s "$dir/shot.png" "$dir/scalebad.png"'

env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" --screenshot "$dir/script.png" \
    --script "move 130 14; press middle; release middle; click 130 14; move 130 14; press; move 200 14; move 300 14; release; key ctrl+tab; wheel -2"
code=$?
check "a script of middle click, drag, keys and wheel runs (got $code)" test "$code" = 0
differs() { ! cmp -s "$1" "$2"; }
check "and its picture differs from the untouched window" differs "$dir/shot.png" "$dir/script.png"

# Pop-ups are windows of their own; the picture shows them where they cover the window.
pixel() { convert "$1" -format "%[hex:u.p{$2,$3}]" info: 2>/dev/null | cut -c1-6; }
env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" --screenshot "$dir/menu.png" \
    --script "move 130 14; press right; release right"
check "a right click's menu is in the picture (its frame and face)" \
    test "$(pixel "$dir/menu.png" 130 14)$(pixel "$dir/menu.png" 160 40)" = CCCCCCF2F2F2
env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" --screenshot "$dir/hint.png" \
    --script "move 470 14; wait 600"
check "so is the hint over a cut caption after a rest" \
    test "$(pixel "$dir/hint.png" 473 37)" = FFFFE1

"$PROGRAM" --screenshot "$dir/bad.png" --script "jump 3 4" 2>/dev/null
code=$?
check "a step it does not know fails with code 2 (got $code)" test "$code" = 2
"$PROGRAM" --bogus 2>/dev/null
code=$?
check "an unknown option fails with code 2 (got $code)" test "$code" = 2
# --- The command line: help, usage errors and their statuses --------------------------------
out=$("$PROGRAM" --help 2>/dev/null)
code=$?
check "--help exits with 0 (got $code)" test "$code" = 0
missing=""
for word in --screenshot --script --scale --max-tabs --help "move X Y" "press" "release" "click X Y" "key" \
    "wheel N" "hwheel N" "wait MS" "Exit status"; do
    printf '%s' "$out" | grep -q -e "$word" || missing="$missing '$word'"
done
check "--help explains every option, every script step and the exit codes (missing:$missing)" \
    test -z "$missing"
# Each row: the status expected, an extended regular expression the first line of the output
# (stdout, then stderr) must match, then the arguments.
row() {
    local status=$1 first=$2
    shift 2
    local out code
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM" "$@" 2>&1)
    code=$?
    check "'$*': status $status (got $code)" test "$code" = "$status"
    check "'$*': the first line matches '$first' (got '$(printf '%s\n' "$out" | head -n 1)')" \
        eval 'printf "%s\n" "$out" | head -n 1 | grep -q -E -e "$first"'
}
row 0 "^Usage: nimbtabs-showcase \\[" --help
row 0 "^Usage: nimbtabs-showcase \\[" -h
row 2 "^nimbtabs-showcase: unknown option '--bogus'$" --bogus
row 2 "^nimbtabs-showcase: unexpected argument 'extra'$" extra
row 2 "^nimbtabs-showcase: option '--screenshot' needs a value$" --screenshot
row 2 "^nimbtabs-showcase: --script needs --screenshot$" --script "click 1 1"
row 2 "^nimbtabs-showcase: the screenshot is written as PNG: its name must end in .png" \
    --screenshot "$dir/a.jpg"
row 2 "^nimbtabs-showcase: '9' is not a valid scale" --scale 9 --screenshot "$dir/a.png"
row 2 "^nimbtabs-showcase: 'big' is not a valid scale" --scale big
row 2 "^nimbtabs-showcase: option '--scale' needs a value$" --scale
# The showcase looks for the help first, wherever it stands, and takes a value only as the
# next argument.
row 0 "^Usage: nimbtabs-showcase \\[" --bogus --help
row 0 "^Usage: nimbtabs-showcase \\[" --screenshot -h
row 2 "^nimbtabs-showcase: unknown option '--scale=2'$" --scale=2
row 2 "^nimbtabs-showcase: .*given twice" --screenshot "$dir/a.png" --screenshot "$dir/b.png"
for bad in x 0 10001 5abc -3 ""; do
    row 2 "^nimbtabs-showcase: --max-tabs needs a whole number from 1 to 10000, not '$bad'$" \
        --max-tabs "$bad"
done
row 2 "^nimbtabs-showcase: option '--max-tabs' needs a value$" --max-tabs
# A limit takes: the window is drawn (whatever a sanitizer runtime may print after).
row 0 "" --max-tabs 20 --screenshot "$dir/limit.png"
check "--max-tabs 20 draws the window" test -s "$dir/limit.png"
check "a usage error shows the usage with the program's name, never its path" \
    eval '"$PROGRAM" --bogus 2>&1 | grep -q "^Usage: nimbtabs-showcase " &&
          ! "$PROGRAM" --bogus 2>&1 | grep -q -F -e "$PROGRAM"'
rm -rf "$dir"
[ "$failures" -eq 0 ]
