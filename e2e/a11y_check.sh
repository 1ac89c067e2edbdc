#!/usr/bin/env bash
# Runs e2e/a11y_checker.py MODE PROGRAM the way a screen reader meets the program: a private
# session bus (which starts the accessibility bus and its registry on first use) and a
# throw-away home, so nothing reaches the user's settings; the program gets a private X server
# of its own, the checker no display. Usage: a11y_check.sh MODE PROGRAM
set -u
mode=$1
program=$(realpath "$2")
cd "$(dirname "$0")"
source ./lib.sh
e2e_need Xvfb xdotool dbus-run-session || exit 1
[ -x /usr/libexec/at-spi-bus-launcher ] || {
    echo "a11y: at-spi2-core is missing (run ./test.sh, which installs it)"
    exit 1
}
e2e_start || exit 1
trap e2e_stop EXIT
e2e_start_wm || exit 1
home="$E2E_DIR/home"
mkdir -p "$home/run" "$home/config" "$home/cache"
chmod 700 "$home/run"
# gtk-wayland: the GTK example on a private headless weston in the same runtime folder.
wayland=""
if [ "$mode" = gtk-wayland ]; then
    e2e_need weston || exit 1
    wayland=wayland-a11y-$$
    XDG_RUNTIME_DIR="$home/run" weston --backend=headless-backend.so --socket="$wayland" \
        --idle-time=0 >"$E2E_DIR/weston.log" 2>&1 &
    weston_pid=$!
    trap 'kill $weston_pid 2>/dev/null; wait $weston_pid 2>/dev/null; e2e_stop' EXIT
    for _ in $(seq 1 200); do
        [ -S "$home/run/$wayland" ] && break
        sleep 0.05
    done
    [ -S "$home/run/$wayland" ] || { cat "$E2E_DIR/weston.log"; exit 1; }
fi
env -u DISPLAY -u WAYLAND_DISPLAY -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS \
    -u NO_AT_BRIDGE \
    A11Y_APP_DISPLAY="$DISPLAY" A11Y_APP_WAYLAND="$wayland" GSETTINGS_BACKEND=memory HOME="$home" \
    XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
    dbus-run-session -- /usr/bin/python3 "$PWD/a11y_checker.py" "$mode" "$program"
