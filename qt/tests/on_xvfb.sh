#!/usr/bin/env bash
# Runs a Qt test program (with its arguments) on Qt's X platform in a private X server, for the
# tests that need what Qt's offscreen platform lacks, such as drag and drop.
# Usage: on_xvfb.sh PROGRAM [ARGUMENTS...]
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../../e2e/lib.sh"
e2e_need Xvfb xdpyinfo || exit 1
e2e_start || exit 1
trap e2e_stop EXIT
QT_QPA_PLATFORM=xcb "$@"
