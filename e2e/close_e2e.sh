#!/usr/bin/env bash
# Closes the real programs through the window manager, again and again, at random moments
# after their windows appear: every close must end the program with status 0 and nothing on
# stderr. A close once ended, now and then, in "X Error of failed request: BadWindow ...
# X_SendEvent" (and status 1): a request that named a window already destroyed.
# Usage: close_e2e.sh path/to/nimbtabs-demo path/to/nimbtabs-showcase
# CLOSE_ROUNDS (50 by default) sets how many closes each program gets.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
DEMO=$(realpath "$1")
SHOWCASE=$(realpath "$2")
ROUNDS=${CLOSE_ROUNDS:-50}

e2e_need Xvfb xdotool xdpyinfo openbox wmctrl || exit 1

# A delay from 0.3 to 2.5 s, more of them short than long, so the rounds stay quick on
# average while the whole span is still met.
random_delay() { awk -v r="$RANDOM" 'BEGIN { u = r / 32767; printf "%.2f", 0.3 + 2.2 * u * u }'; }

# Runs ROUNDS closes of PROGRAM (its window found by TITLE) on the X server started last, under
# a window manager of its own; prints one line per failed round and a summary, and fails when
# any round failed. Run in a subshell: the window manager and the server end with it.
close_rounds() {
    local program=$1 title=$2 name failed=0 round delay window code
    name=$(basename "$program")
    trap e2e_stop EXIT
    e2e_start_wm || return 1
    for round in $(seq 1 "$ROUNDS"); do
        "$program" >"$E2E_DIR/out.log" 2>"$E2E_DIR/err.log" &
        E2E_APP=$!
        window=
        for _ in $(seq 1 200); do
            window=$(xdotool search --name "$title" 2>/dev/null | head -n 1)
            [ -n "$window" ] && break
            sleep 0.05
        done
        delay=$(random_delay)
        sleep "$delay"
        # Alt+F4 goes to the window manager, which asks the active window to close.
        xdotool key alt+F4
        e2e_wait_exit "$E2E_APP" 10
        code=$E2E_EXIT
        E2E_APP=
        if [ -z "$window" ] || [ "$code" != 0 ] || [ -s "$E2E_DIR/err.log" ]; then
            failed=$((failed + 1))
            echo "FAILED: $name round $round (closed after $delay s): status $code," \
                "window ${window:-never seen}, stderr:"
            sed 's/^/    /' "$E2E_DIR/err.log"
        fi
    done
    echo "$name: $((ROUNDS - failed)) of $ROUNDS closes ended with status 0 and a clean stderr"
    [ "$failed" -eq 0 ]
}

# Each program on its own display, both at once: the run takes half as long. The servers start
# one after the other, so that they do not race for the same display number.
e2e_start || exit 1
(close_rounds "$DEMO" '^TNimbTabs Example$') &
demo_job=$!
e2e_start || { wait "$demo_job"; exit 1; }
(close_rounds "$SHOWCASE" ' - NimbTabs showcase \(') &
showcase_job=$!
status=0
wait "$demo_job" || status=1
wait "$showcase_job" || status=1
[ "$status" -eq 0 ] && echo "every close ended cleanly"
exit "$status"
