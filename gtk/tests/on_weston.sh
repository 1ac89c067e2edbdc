#!/usr/bin/env bash
# Runs a GTK program (with its arguments) on a private headless Wayland compositor: weston's
# headless backend on a socket of its own, in a runtime folder of its own, so tests never meet
# the user's session or each other. NIMB_WESTON_SCALE gives the output's scale (1 by default).
# Usage: on_weston.sh PROGRAM [ARGUMENTS...]
set -u
command -v weston >/dev/null || {
    echo "weston is missing (run ./test.sh, which installs it)" >&2
    exit 1
}
RUN=$(mktemp -d "${TMPDIR:-/tmp}/nimbtabs-weston.XXXXXX")
chmod 700 "$RUN"
SOCKET=wayland-nimb-$$
XDG_RUNTIME_DIR=$RUN weston --backend=headless-backend.so --socket="$SOCKET" \
    --width=1280 --height=800 --scale="${NIMB_WESTON_SCALE:-1}" --idle-time=0 \
    >"$RUN/weston.log" 2>&1 &
WESTON=$!
stop() {
    kill "$WESTON" 2>/dev/null
    wait "$WESTON" 2>/dev/null
    rm -rf "$RUN"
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
# GTK draws with cairo here. Headless weston has no GPU, so GTK's GL renderer runs on Mesa's
# software EGL, and on a loaded machine that at times commits nothing of a new window's first
# frame: GDK has asked for the frame's callback, which the compositor then never sends, and the
# window's frame clock waits for it for good (no allocation, no frame, nothing drawn after the
# first). NIMB_WESTON_GL=1 keeps GL.
GL_OFF=gl-disable
[ "${NIMB_WESTON_GL:-0}" = 1 ] && GL_OFF=
env -u DISPLAY XDG_RUNTIME_DIR="$RUN" WAYLAND_DISPLAY="$SOCKET" GDK_BACKEND=wayland \
    GDK_DEBUG="${GDK_DEBUG:-}${GDK_DEBUG:+${GL_OFF:+,}}$GL_OFF" "$@"
