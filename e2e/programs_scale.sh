#!/usr/bin/env bash
# The windows built in code scale as the demo's stored form does: the showcase and the README's
# window example on a private X server follow Xft.dpi, NIMB_SCALE and the showcase's --scale
# (--scale first), a window scaled to 2 shows what its headless screenshot at 2 shows, and
# under a window manager the showcase cannot be made smaller than its scaled minimum size.
# Usage: programs_scale.sh path/to/nimbtabs-showcase path/to/window-example
set -u
SHOWCASE=$(realpath "$1")
WINDOW=$(realpath "$2")
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
. "$HERE/lib.sh"
e2e_need Xvfb xdotool xprop xdpyinfo import convert compare || exit 1
unset GDK_SCALE GDK_DPI_SCALE NIMB_SCALE
# Room for the showcase at 2x (1800 x 1200).
E2E_DIR=$(mktemp -d)
unset WAYLAND_DISPLAY
e2e_xvfb E2E_XVFB "$E2E_DIR" -screen 0 2560x1600x24 || exit 1
trap e2e_stop EXIT

SHOWCASE_TITLE=' - NimbTabs showcase \('
WINDOW_TITLE='^NimbTabs window$'

# Starts a program with the given environment and arguments (env's words) and waits for the
# window named by the pattern; sets APP and WIN.
open_window() {
    local title=$1
    shift
    env "$@" >"$E2E_DIR/app.log" 2>&1 &
    APP=$!
    WIN=""
    for _ in $(seq 1 200); do
        WIN=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
        [ -n "$WIN" ] && break
        sleep 0.05
    done
    [ -n "$WIN" ] || { echo "no window named '$title'" >&2; cat "$E2E_DIR/app.log" >&2; }
}
close_window() {
    kill "$APP" 2>/dev/null
    wait "$APP" 2>/dev/null
}
client_size() { xdotool getwindowgeometry "$WIN" 2>/dev/null | sed -n 's/.*Geometry: //p'; }
# The client size of the window of a program started with the given environment and arguments.
window_size() {
    local title=$1 size
    shift
    open_window "$title" "$@"
    size=$(client_size)
    close_window
    echo "${size:-none}"
}
resources() { xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$1"; }

# --- Sizes from what the display says and from the program's own settings ---------------------
resources "Xft.dpi:	96"
got=$(window_size "$SHOWCASE_TITLE" "$SHOWCASE")
check "showcase, Xft.dpi 96: 900x600 (got $got)" test "$got" = 900x600
got=$(window_size "$WINDOW_TITLE" "$WINDOW")
check "window example, Xft.dpi 96: 480x200 (got $got)" test "$got" = 480x200
resources "Xft.dpi:	144"
got=$(window_size "$SHOWCASE_TITLE" "$SHOWCASE")
check "showcase, Xft.dpi 144: 1350x900 (got $got)" test "$got" = 1350x900
got=$(window_size "$WINDOW_TITLE" "$WINDOW")
check "window example, Xft.dpi 144: 720x300 (got $got)" test "$got" = 720x300
got=$(window_size "$SHOWCASE_TITLE" "$SHOWCASE" --scale 1)
check "showcase, --scale 1 over Xft.dpi 144: 900x600 (got $got)" test "$got" = 900x600
xprop -root -remove RESOURCE_MANAGER
got=$(window_size "$SHOWCASE_TITLE" NIMB_SCALE=2 "$SHOWCASE")
check "showcase, NIMB_SCALE=2: 1800x1200 (got $got)" test "$got" = 1800x1200
got=$(window_size "$SHOWCASE_TITLE" NIMB_SCALE=2 "$SHOWCASE" --scale 1.25)
check "showcase, --scale 1.25 over NIMB_SCALE=2: 1125x750 (got $got)" test "$got" = 1125x750
got=$(window_size "$WINDOW_TITLE" NIMB_SCALE=2 "$WINDOW")
check "window example, NIMB_SCALE=2: 960x400 (got $got)" test "$got" = 960x400

# --- What a scaled window shows is what it draws headless at that scale -----------------------
same_as_screenshot() {
    local title=$1 picture=$2
    shift 2
    open_window "$title" "$@"
    xdotool mousemove 0 0
    e2e_settle 0.5
    eval "$(xdotool getwindowgeometry --shell "$WIN")"
    import -window root "$E2E_DIR/root.png"
    close_window
    convert "$E2E_DIR/root.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$E2E_DIR/screen.png"
    local differ
    differ=$(compare -metric AE "$E2E_DIR/screen.png" "$picture" null: 2>&1 || true)
    [ "$differ" = 0 ] || { echo "  $differ pixels differ" >&2; return 1; }
}
env -u DISPLAY NIMB_SCALE=2 "$WINDOW" --screenshot "$E2E_DIR/window2.png"
check "the window example at NIMB_SCALE=2 shows its 2x screenshot" \
    same_as_screenshot "$WINDOW_TITLE" "$E2E_DIR/window2.png" NIMB_SCALE=2 "$WINDOW"

# --- Under a window manager the showcase keeps its minimum size, scaled -----------------------
e2e_start_wm || exit 1
smallest() {
    open_window "$SHOWCASE_TITLE" "$@"
    e2e_settle 0.5
    xdotool windowsize --sync "$WIN" 40 40 2>/dev/null || xdotool windowsize "$WIN" 40 40
    e2e_settle 0.5
    local size
    size=$(client_size)
    close_window
    echo "${size:-none}"
}
got=$(smallest "$SHOWCASE")
check "showcase at 1x shrunk to 40x40 keeps 360x200 (got $got)" test "$got" = 360x200
got=$(smallest "$SHOWCASE" --scale 2)
check "showcase at 2x shrunk to 40x40 keeps 720x400 (got $got)" test "$got" = 720x400

echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" = 0 ]
