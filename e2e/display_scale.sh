#!/usr/bin/env bash
# The demo's window on a private X server scales to what the display says: Xft.dpi, then
# GDK_SCALE, with NIMB_SCALE and --scale before both; at 96 dpi and with nothing set it is the
# designed 492 x 249.
set -u
DEMO=$(realpath "$1")
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
for tool in Xvfb xdotool xprop xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "e2e needs $tool" >&2; exit 1; }
done
failures=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

unset WAYLAND_DISPLAY GDK_SCALE GDK_DPI_SCALE NIMB_SCALE
xvfb=
XDIR=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$XDIR"' EXIT
e2e_xvfb xvfb "$XDIR" -screen 0 1920x1080x24 || exit 1

# The client size of the demo's window started with the given environment and arguments.
window_size() {
    env "$@" &
    local app=$! win="" size=""
    for _ in $(seq 1 200); do
        win=$(xdotool search --name '^TNimbTabs Example$' 2>/dev/null | head -n 1)
        [ -n "$win" ] && break
        sleep 0.05
    done
    [ -n "$win" ] && size=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')
    kill $app 2>/dev/null
    wait $app 2>/dev/null
    echo "${size:-none}"
}
resources() {
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$1"
}

resources "Xft.dpi:	96"
got=$(window_size "$DEMO")
check "Xft.dpi 96: 492x249 (got $got)" test "$got" = 492x249
resources "Xft.dpi:	144"
got=$(window_size "$DEMO")
check "Xft.dpi 144: 738x374 (got $got)" test "$got" = 738x374
got=$(window_size NIMB_SCALE=1.25 "$DEMO")
check "NIMB_SCALE=1.25 over Xft.dpi: 615x311 (got $got)" test "$got" = 615x311
got=$(window_size NIMB_SCALE=1.25 "$DEMO" --scale 1)
check "--scale 1 over both: 492x249 (got $got)" test "$got" = 492x249
xprop -root -remove RESOURCE_MANAGER
got=$(window_size GDK_SCALE=2 "$DEMO")
check "GDK_SCALE=2: 984x498 (got $got)" test "$got" = 984x498
got=$(window_size "$DEMO")
check "nothing set: 492x249 (got $got)" test "$got" = 492x249

echo "$failures failed"
[ "$failures" = 0 ]
