#!/usr/bin/env bash
# The demo without a display: run plainly it says so, names the way to a screenshot and fails;
# with --screenshot it starts as usual from any folder and writes the picture. Then its command
# line: the help, the refusals and their exit codes, and a display where nothing answers.
set -u
DEMO=$(realpath "$1")
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
failures=0
passes=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
        passes=$((passes + 1))
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$DEMO" 2>&1)
code=$?
check "without a display the demo exits non-zero (got $code)" test "$code" -ne 0
check "and says so in one line that names --screenshot" \
    test "$(printf '%s\n' "$out" | wc -l)" = 1 -a -n "$(printf '%s' "$out" | grep -e '--screenshot')"

dir=$(mktemp -d)
(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY "$DEMO" --screenshot shot.png)
code=$?
check "--screenshot exits with code 0 (got $code)" test "$code" = 0
check "--screenshot writes a PNG of the 492 x 249 client area" \
    test "$(head -c 8 "$dir/shot.png" 2>/dev/null | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a -a \
    "$(od -An -tu1 -j16 -N8 "$dir/shot.png" | tr -s ' ' | sed 's/^ //')" = "0 0 1 236 0 0 0 249"

# A screenshot never opens a window, so the real-window backend and SDL stay unloaded.
loaded=$(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=files "$DEMO" --screenshot shot.png 2>&1 |
    grep -c -e 'file=libSDL2' -e 'file=.*nimbtabs-sdl')
check "--screenshot loads neither SDL nor the window module (got $loaded loads)" test "$loaded" = 0

# A copy of the program without its window module cannot open a window: it says why and fails.
cp "$DEMO" "$dir/lonely-demo"
out=$(DISPLAY=:0 "$dir/lonely-demo" 2>&1)
code=$?
check "without its window module the demo exits non-zero (got $code)" test "$code" -ne 0
check "and names the module it could not load" \
    test -n "$(printf '%s' "$out" | grep -e 'nimbtabs-sdl.so cannot be loaded')"

# --- The command line ------------------------------------------------------------------------
out=$("$DEMO" --help 2>/dev/null)
code=$?
check "--help exits with 0 (got $code)" test "$code" = 0
missing=""
for word in --screenshot --script --editable --help "move X Y" "press" "release" "click X Y" "key" \
    "wheel N" "hwheel N" "wait MS" "Exit status"; do
    printf '%s' "$out" | grep -q -e "$word" || missing="$missing '$word'"
done
check "--help explains every option, every script step and the exit codes (missing:$missing)" \
    test -z "$missing"
check "-h is --help" test "$("$DEMO" -h 2>/dev/null)" = "$out"

# Each row: what, the expected status, a text the message must hold, then the arguments.
refuse() {
    local what=$1 status=$2 text=$3
    shift 3
    local out code
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$DEMO" "$@" 2>&1 >/dev/null)
    code=$?
    check "$what: status $status (got $code)" test "$code" = "$status"
    check "$what: the message starts with the program's name and says '$text'" \
        eval 'printf "%s\n" "$out" | head -n 1 | grep -q "^nimbtabs-demo: " &&
              printf "%s" "$out" | grep -q -F -e "$text"'
}
touch "$dir/plain-file"
refuse "an unknown option" 2 "unknown option '--frobnicate'" --frobnicate
refuse "an unknown option" 2 "Usage: nimbtabs-demo" --frobnicate
refuse "a missing value" 2 "needs a value" --screenshot
refuse "a name without .png" 2 "must end in .png" --screenshot "$dir/shot.jpg"
refuse "a script without a screenshot" 2 "needs --screenshot" --script "click 1 1"
refuse "a step that is not understood" 2 "jump" --screenshot "$dir/s.png" --script "jump 1 1"
refuse "a screenshot in a folder that is a file" 1 "Not a directory" \
    --screenshot "$dir/plain-file/shot.png"
refuse "a screenshot in a missing folder" 1 "No such file or directory" \
    --screenshot "$dir/missing/shot.png"
mkfifo "$dir/pipe.png"
mkdir "$dir/folder.png"
refuse "a screenshot onto a FIFO, which would wait for a reader" 1 "not a regular file" \
    --screenshot "$dir/pipe.png"
refuse "a screenshot onto a folder" 1 "not a regular file" --screenshot "$dir/folder.png"
check "a refused screenshot leaves no file behind" test ! -e "$dir/s.png"

# Each row: the status expected, an extended regular expression the first line of the output
# (stdout, then stderr) must match, then the command line, environment first.
row() {
    local status=$1 first=$2
    shift 2
    local out code
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$@" 2>&1)
    code=$?
    check "'$*': status $status (got $code)" test "$code" = "$status"
    check "'$*': the first line matches '$first' (got '$(printf '%s\n' "$out" | head -n 1)')" \
        eval 'printf "%s\n" "$out" | head -n 1 | grep -q -E -e "$first"'
}
row 0 "^Usage: nimbtabs-demo \\[" "$DEMO" --help
row 0 "^Usage: nimbtabs-demo \\[" "$DEMO" --screenshot "$dir/x.png" -h
row 2 "^nimbtabs-demo: unknown option '--bogus'$" "$DEMO" --bogus
row 2 "^nimbtabs-demo: .*scale" "$DEMO" --scale 9 --screenshot "$dir/x.png"
row 2 "^nimbtabs-demo: option '--editable' is given twice$" "$DEMO" --editable --editable
# The demo reads its arguments in order: an error before --help wins, a value may follow '='.
row 2 "^nimbtabs-demo: unknown option '--bogus'$" "$DEMO" --bogus --help
row 0 "" "$DEMO" --screenshot="$dir/x.png" --scale=1
row 0 "" "$DEMO" --editable --screenshot "$dir/x.png"
row 0 "^NIMB_SCALE ignored: .*9" NIMB_SCALE=9 "$DEMO" --screenshot "$dir/x.png"
row 0 "^NIMB_SCALE ignored: " NIMB_SCALE=wide "$DEMO" --screenshot "$dir/x.png"
row 0 "" NIMB_SCALE=2 "$DEMO" --screenshot "$dir/x.png"
check "a usage error names the program, never its path" \
    eval '! "$DEMO" --bogus 2>&1 | grep -q -F -e "$DEMO"'

# --- A display where no X server answers ------------------------------------------------------
display_number=$(e2e_free_display 141)
out=$(env -u WAYLAND_DISPLAY DISPLAY=":$display_number" timeout 20 "$DEMO" 2>&1)
code=$?
check "with no X server at :$display_number the demo fails at once (got $code)" \
    test "$code" -ne 0 -a "$code" -ne 124
check "and names the display ($out)" eval 'printf "%s" "$out" | grep -q -e "display.*:$display_number"'
check "and says that no X server answers there, not that X is missing ($out)" \
    eval 'printf "%s" "$out" | grep -q -F -e "no X server answers at the display '"':$display_number'"'" &&
          ! printf "%s" "$out" | grep -q -e "not available"'

# --- A Wayland display that cannot be reached: the program's own message comes first and alone
for runtime in unset relative; do
    if [ $runtime = unset ]; then set_runtime=(-u XDG_RUNTIME_DIR); else set_runtime=(XDG_RUNTIME_DIR=run); fi
    out=$(env -u DISPLAY "${set_runtime[@]}" WAYLAND_DISPLAY=wayland-nimb-none timeout 20 "$DEMO" 2>&1)
    code=$?
    check "XDG_RUNTIME_DIR $runtime, WAYLAND_DISPLAY relative: the demo fails at once (got $code)" \
        test "$code" = 1
    check "and its one line names the display and the reason ($out)" \
        eval 'test "$(printf "%s\n" "$out" | wc -l)" = 1 &&
              printf "%s" "$out" | grep -q -e "^nimbtabs-demo: .*wayland-nimb-none.*XDG_RUNTIME_DIR"'
done
rm -rf "$dir"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
