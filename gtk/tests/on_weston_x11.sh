#!/usr/bin/env bash
# Runs a GTK program (with its arguments) on Wayland with a pointer a test can move: weston's
# X11 backend in a private X server, its kiosk shell showing each window over the whole output.
# The X server's pointer is the compositor's seat, so xdotool on NIMB_POINTER_DISPLAY moves a
# real Wayland pointer: the output's point (X, Y) is the X screen's. Headless weston has no seat
# and Debian's weston ships no test module, so this is how a test drives Wayland input.
# Usage: on_weston_x11.sh PROGRAM [ARGUMENTS...]
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../../e2e/lib.sh"
e2e_need Xvfb xdpyinfo xdotool weston || exit 1
e2e_start || exit 1
RUN=$(mktemp -d "${TMPDIR:-/tmp}/nimbtabs-weston.XXXXXX")
chmod 700 "$RUN"
SOCKET=wayland-nimb-$$
XDG_RUNTIME_DIR=$RUN weston --backend=x11-backend.so --use-pixman --shell=kiosk-shell.so \
    --socket="$SOCKET" --width=1024 --height=600 --idle-time=0 >"$RUN/weston.log" 2>&1 &
WESTON=$!
stop() {
    kill "$WESTON" 2>/dev/null
    wait "$WESTON" 2>/dev/null
    rm -rf "$RUN"
    e2e_stop
}
trap stop EXIT
for _ in $(seq 1 200); do
    [ -S "$RUN/$SOCKET" ] && break
    kill -0 "$WESTON" 2>/dev/null || break
    sleep 0.05
done
if [ ! -S "$RUN/$SOCKET" ]; then
    echo "weston did not start:" >&2
    cat "$RUN/weston.log" >&2
    exit 1
fi
# As on_weston.sh: GTK draws with cairo (GL on Mesa's software EGL can leave a window frozen).
env -u DISPLAY NIMB_POINTER_DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$RUN" WAYLAND_DISPLAY="$SOCKET" \
    GDK_BACKEND=wayland GDK_DEBUG="${GDK_DEBUG:-gl-disable}" "$@"
