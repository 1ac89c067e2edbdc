#!/usr/bin/env bash
# The desktop's wish for reduced motion read from a real X server: a stand-in for the desktop's
# settings daemon owns the XSETTINGS selection with Gtk/EnableAnimations, and the framework's
# reader (as the programs' screens ask it) finds what it says.
# Usage: xsettings.sh path/to/xsettings_probe
set -u
HERE=$(cd "$(dirname "$0")/../e2e" && pwd)
. "$HERE/lib.sh"
PROBE=$(realpath "$1")

e2e_need Xvfb xdpyinfo || exit 1
e2e_start || exit 1
OWNER=
stop_all() {
    [ -n "$OWNER" ] && kill "$OWNER" 2>/dev/null && wait "$OWNER" 2>/dev/null
    e2e_stop
}
trap stop_all EXIT

check "no settings daemon: no preference" test "$("$PROBE" ask)" = none

# Starts the stand-in daemon publishing VALUE and waits until it owns the selection.
publish() {
    [ -n "$OWNER" ] && kill "$OWNER" 2>/dev/null && wait "$OWNER" 2>/dev/null
    "$PROBE" publish "$1" >"$E2E_DIR/owner.out" &
    OWNER=$!
    for _ in $(seq 1 100); do
        grep -q ready "$E2E_DIR/owner.out" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "the stand-in settings daemon did not start" >&2
    return 1
}

publish 0 || exit 1
check "gtk-enable-animations off: reduced motion" test "$("$PROBE" ask)" = reduce
publish 1 || exit 1
check "gtk-enable-animations on: no preference" test "$("$PROBE" ask)" = none
check "a display that answers nothing: no preference" \
    test "$(DISPLAY=:1999 "$PROBE" ask)" = none

echo "$E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" = 0 ]
