#!/usr/bin/env bash
# A storm of random, seeded input across three windows of the real nimbtabs-showcase in a
# private X server under openbox, with a screen reader reading the program's tree all the
# while (e2e/storm.py plays it and says what it checks). The program gets the X server; the
# driver and its reader run in a private session bus with a throw-away home, as
# e2e/a11y_check.sh sets them up.
# Usage: storm_e2e.sh path/to/nimbtabs-showcase [--minutes M] [--seed S]
#   --minutes M   how long the input lasts (default 2)
#   --seed S      the random seed (default a fresh one, or NIMB_STORM_SEED); the run prints it
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/lib.sh"
[ $# -ge 1 ] || { echo "usage: storm_e2e.sh PROGRAM [--minutes M] [--seed S]" >&2; exit 2; }
program=$(realpath "$1")
shift
minutes=2
seed=${NIMB_STORM_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
while [ $# -gt 0 ]; do
    case $1 in
    --minutes) minutes=${2:-}; shift 2 || break ;;
    --seed) seed=${2:-}; shift 2 || break ;;
    *) echo "storm_e2e.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done
[[ $minutes =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "storm_e2e.sh: --minutes needs a number, not '$minutes'" >&2; exit 2; }
[[ $seed =~ ^[0-9]+$ ]] || { echo "storm_e2e.sh: --seed needs a whole number, not '$seed'" >&2; exit 2; }

e2e_need Xvfb xdotool xdpyinfo openbox wmctrl dbus-run-session || exit 1
[ -x /usr/libexec/at-spi-bus-launcher ] || {
    echo "storm: at-spi2-core is missing (run ./test.sh, which installs it)"
    exit 1
}
# A screen with room for five windows side by side and overlapping.
E2E_DIR=$(mktemp -d)
unset WAYLAND_DISPLAY
e2e_xvfb E2E_XVFB "$E2E_DIR" -screen 0 1600x1000x24 || exit 1
trap e2e_stop EXIT
e2e_start_wm || exit 1
home="$E2E_DIR/home"
mkdir -p "$home/run" "$home/config" "$home/cache"
chmod 700 "$home/run"
# The program and the input get the X server, the screen reader no display.
env -u DISPLAY -u WAYLAND_DISPLAY -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS -u NO_AT_BRIDGE \
    STORM_DIR="$E2E_DIR" STORM_DISPLAY="$DISPLAY" GSETTINGS_BACKEND=memory HOME="$home" XDG_RUNTIME_DIR="$home/run" \
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
    dbus-run-session -- /usr/bin/python3 "$HERE/storm.py" "$program" \
    "$(awk -v m="$minutes" 'BEGIN { print m * 60 }')" "$seed"
