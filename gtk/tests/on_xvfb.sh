#!/usr/bin/env bash
# Runs a GTK program (with its arguments) on GTK's X11 backend in a private X server.
# NIMB_GDK_SCALE gives GDK's window scale (1 by default).
# Usage: on_xvfb.sh PROGRAM [ARGUMENTS...]
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../../e2e/lib.sh"
e2e_need Xvfb xdpyinfo xdotool || exit 1
e2e_start || exit 1
trap e2e_stop EXIT
env -u WAYLAND_DISPLAY GDK_BACKEND=x11 GDK_SCALE="${NIMB_GDK_SCALE:-1}" "$@"
