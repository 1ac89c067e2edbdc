#!/usr/bin/env bash
# The demo without a display: run plainly it says so, names the way to a screenshot and fails;
# with --screenshot it starts as usual from any folder and writes the picture.
set -u
DEMO=$(realpath "$1")
failures=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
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
rm -rf "$dir"

echo "$(( 7 - failures )) passed, $failures failed"
[ "$failures" -eq 0 ]
