#!/usr/bin/env bash
# nimbtabs-skin as a designer runs it: contact sheets of the built-in skin and of a folder at
# several scales and sizes, checks of good and broken folders, and the exit status of each
# kind of failure (0 done, 1 a problem with the skin or the output, 2 a usage error). Also the
# demo's --scale option: the client area it writes and its refusal of a bad scale.
#
#   tests/skin_tool.sh NIMBTABS_SKIN NIMBTABS_DEMO SOURCE_DIR
set -u
TOOL=$(realpath "$1")
DEMO=$(realpath "$2")
SRC=$(realpath "$3")
failures=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
# Width and height of a PNG file, from its header: "W H".
png_size() {
    local b
    b=($(od -An -tu1 -j16 -N8 "$1" 2>/dev/null))
    [ ${#b[@]} = 8 ] || { echo "none"; return; }
    echo "$(((b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3])) $(((b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7]))"
}
status() {
    "$@" >/dev/null 2>&1
    echo $?
}

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Eight rows of an 18-pixel label, a 28-pixel strip and a 6-pixel gap, and a last gap: 422
# rows at 1x; every length is multiplied by the scale.
check "render default exits 0" test "$(status "$TOOL" render default -o "$dir/a.png")" = 0
check "the sheet is 492 x 422 at 1x (got $(png_size "$dir/a.png"))" \
    test "$(png_size "$dir/a.png")" = "492 422"
"$TOOL" render default -o "$dir/b.png" --scale 2 >/dev/null
check "at --scale 2 it is 984 x 844 (got $(png_size "$dir/b.png"))" \
    test "$(png_size "$dir/b.png")" = "984 844"
"$TOOL" render default -o "$dir/c.png" --scale 1.5 --tabs 7 --style scroll --width 600 >/dev/null
check "--scale 1.5 --width 600 gives 600 x 641 (got $(png_size "$dir/c.png"))" \
    test "$(png_size "$dir/c.png")" = "600 641"
# --side adds a labelled column of four 25-row tabs and the add button's 24 rows below them.
"$TOOL" render default -o "$dir/s.png" --side >/dev/null
check "--side adds 148 rows: 492 x 570 (got $(png_size "$dir/s.png"))" \
    test "$(png_size "$dir/s.png")" = "492 570"
check "--style fit renders too" \
    test "$(status "$TOOL" render default -o "$dir/d.png" --tabs 12 --style fit)" = 0

# A folder copied from the built-in skin, then broken.
cp -r "$SRC/assets/skin/default" "$dir/skin"
check "render of a folder exits 0" test "$(status "$TOOL" render "$dir/skin" -o "$dir/d.png")" = 0
check "check of the built-in skin exits 0" test "$(status "$TOOL" check default)" = 0
check "check of a good folder exits 0" test "$(status "$TOOL" check "$dir/skin")" = 0
rm "$dir/skin/tabs@2x.png"
printf 'TabMargin = 7\nColour = #FFFFFF\n' >"$dir/skin/skin.ini"
out=$("$TOOL" check "$dir/skin")
code=$?
check "check of a broken folder exits 1 (got $code)" test "$code" = 1
check "and reports each problem with its file" \
    test -n "$(printf '%s' "$out" | grep -e '^tabs@2x.png: missing')" -a \
    -n "$(printf '%s' "$out" | grep -e "^skin.ini: line 2: unknown setting 'Colour'")"
check "render of a broken folder exits 1" \
    test "$(status "$TOOL" render "$dir/skin" -o "$dir/e.png")" = 1
check "check of a missing folder exits 1" test "$(status "$TOOL" check "$dir/none")" = 1
check "render into a folder that does not exist exits 1" \
    test "$(status "$TOOL" render default -o "$dir/none/x.png")" = 1

for args in "" "render" "check" "check a b" "paint default" "render default" \
    "render default -o" "render default -o x.png --scale 0" "render default -o x.png --scale x" \
    "render default -o x.png --tabs 0" "render default -o x.png --width 5" \
    "render default -o x.png --style wavy" "render default -o x.png --frobnicate 1"; do
    check "'$args' is a usage error (2)" test "$(cd "$dir" && status "$TOOL" $args)" = 2
done

# The demo at other scales writes a larger client area.
(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY "$DEMO" --scale 2 --screenshot two.png)
check "demo --scale 2 writes a 984 x 498 client area (got $(png_size "$dir/two.png"))" \
    test "$(png_size "$dir/two.png")" = "984 498"
(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY NIMB_SCALE=1.5 "$DEMO" --screenshot half.png)
check "NIMB_SCALE=1.5 writes 738 x 374 (got $(png_size "$dir/half.png"))" \
    test "$(png_size "$dir/half.png")" = "738 374"
check "demo --scale 7 is refused with status 2" \
    test "$(status env -u DISPLAY "$DEMO" --scale 7 --screenshot "$dir/x.png")" = 2

# --- Help and the first line of each kind of answer -------------------------------------------
out=$("$TOOL" --help 2>/dev/null)
code=$?
check "--help exits with 0 (got $code)" test "$code" = 0
missing=""
for word in check render -o --scale --tabs --style --width --help "Exit status"; do
    printf '%s' "$out" | grep -q -e "$word" || missing="$missing '$word'"
done
check "--help explains every command, option and exit status (missing:$missing)" test -z "$missing"
# Each row: the status expected, an extended regular expression the first line of the output
# (stdout, then stderr) must match, then the command line, environment first.
row() {
    local status=$1 first=$2
    shift 2
    local out code
    out=$(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY "$@" 2>&1)
    code=$?
    check "'$*': status $status (got $code)" test "$code" = "$status"
    check "'$*': the first line matches '$first' (got '$(printf '%s\n' "$out" | head -n 1)')" \
        eval 'printf "%s\n" "$out" | head -n 1 | grep -q -E -e "$first"'
}
row 0 "^Usage: nimbtabs-skin render " "$TOOL" --help
row 0 "^Usage: nimbtabs-skin render " "$TOOL" check default -h
row 2 "^Usage: nimbtabs-skin render " "$TOOL"
row 2 "^nimbtabs-skin: 'check' needs a skin folder$" "$TOOL" check
row 2 "^nimbtabs-skin: unknown command 'paint'$" "$TOOL" paint default
row 2 "^nimbtabs-skin: unknown command 'bogus'$" "$TOOL" bogus
row 2 "^nimbtabs-skin: the sheet is written as PNG: its name must end in .png" \
    "$TOOL" render default -o x.jpg
row 2 "^nimbtabs-skin: option '-o' is given twice$" "$TOOL" render default -o a.png -o b.png
row 2 "^nimbtabs-skin: option '--tabs' is given twice$" \
    "$TOOL" render default --tabs 2 -o a.png --tabs 3
row 1 "^/etc/passwd: not a skin folder \(not a folder\)$" "$TOOL" check /etc/passwd
row 1 "^none: not a skin folder \(no such folder\)$" "$TOOL" check none
row 2 "^nimbtabs-skin: .*scale" "$TOOL" render default -o x.png --scale 9
row 0 "" NIMB_SCALE=9 "$TOOL" render default -o x.png
row 0 "^NIMB_SCALE ignored: " NIMB_SCALE=9 "$DEMO" --screenshot x.png
row 2 "^nimbtabs-demo: .*scale" "$DEMO" --scale 9 --screenshot x.png

# --- Rows that stay meaningful at any tab count and width --------------------------------------
# At 1x a row is an 18-pixel label, a 28-pixel strip and a 6-pixel gap, after a 6-pixel gap.
strip_of_row() { convert "$1" -crop "${3}x28+0+$((6 + $2 * 52 + 18))" +repage "$4"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1; }
"$TOOL" render default -o "$dir/t4.png" --tabs 4 >/dev/null
"$TOOL" render default -o "$dir/t8.png" --tabs 8 >/dev/null
strip_of_row "$dir/t4.png" 7 492 "$dir/long4.png"
strip_of_row "$dir/t8.png" 7 492 "$dir/long8.png"
check "--tabs 8 shows the long captions in as many tabs as leave them room as --tabs 4 does" \
    test "$(differing "$dir/long4.png" "$dir/long8.png")" = 0
"$TOOL" render default -o "$dir/narrow.png" --tabs 1 --width 100 >/dev/null
strip_of_row "$dir/narrow.png" 5 100 "$dir/scroll.png"
strip_of_row "$dir/narrow.png" 6 100 "$dir/empty.png"
check "--width 100 still shows a tab in the psScroll row (not just the add button)" \
    test "$(differing "$dir/scroll.png" "$dir/empty.png")" -gt 200

# --- Folders from elsewhere: entries that are no regular files fail at once, naming the file --
for row in "tabs.png:/dev/zero" "skin.ini:/dev/urandom" "buttons.png:fifo" "addbutton.png:folder"; do
    name=${row%%:*} what=${row#*:}
    rm -rf "$dir/bad" && cp -r "$SRC/assets/skin/default" "$dir/bad" && rm "$dir/bad/$name"
    case $what in
    fifo) mkfifo "$dir/bad/$name" ;;
    folder) mkdir "$dir/bad/$name" ;;
    *) ln -s "$what" "$dir/bad/$name" ;;
    esac
    out=$(timeout 20 "$TOOL" check "$dir/bad" 2>&1)
    code=$?
    check "check with $name as $what exits 1 at once (got $code)" test "$code" = 1
    check "and says '$name: ... not a regular file'" \
        eval 'printf "%s" "$out" | grep -q -e "^$name: .*not a regular file"'
done
rm -rf "$dir/bad" && cp -r "$SRC/assets/skin/default" "$dir/bad"
truncate -s 65M "$dir/bad/tabs.png"
out=$(timeout 20 "$TOOL" check "$dir/bad" 2>&1)
check "a 65 MiB sheet is refused by its size" \
    eval 'printf "%s" "$out" | grep -q -e "^tabs.png: .*more than the 64 MiB"'
rm -rf "$dir/bad" && cp -r "$SRC/assets/skin/default" "$dir/bad"
printf '\xef\xbb\xbf[Skin]\r\nTabMargin = 7\r\n' >"$dir/bad/skin.ini"
check "skin.ini with a byte order mark and CR LF passes the check" \
    test "$(status "$TOOL" check "$dir/bad")" = 0

# The tabs' states: a ninth row on request, and their files checked like the others.
"$TOOL" render default -o "$dir/states.png" --states >/dev/null
check "render --states adds a row: 492 x 474 (got $(png_size "$dir/states.png"))" \
    test "$(png_size "$dir/states.png")" = "492 474"
rm -rf "$dir/bad" && cp -r "$SRC/assets/skin/default" "$dir/bad"
cp "$SRC/assets/skin/default/modified.png" "$dir/bad/busy.png"
out=$("$TOOL" check "$dir/bad")
check "a one-frame spinner is blamed on busy.png" \
    eval 'printf "%s" "$out" | grep -q -e "^busy.png: 1 frames are not 2 to 64"'
rm "$dir/bad/busy.png"
out=$("$TOOL" check "$dir/bad")
check "a 2x spinner without its 1x sheet is blamed on busy@2x.png" \
    eval 'printf "%s" "$out" | grep -q -e "^busy@2x.png: has no 1x partner busy.png"'

echo "$failures failed"
[ "$failures" = 0 ]
