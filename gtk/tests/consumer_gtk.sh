#!/usr/bin/env bash
# A GTK program's view of NimbTabs: install the already-built tree (with libnimbtabs-gtk4) into
# a temporary prefix, build examples/gtk-tabs out of tree with find_package(NimbTabs COMPONENTS
# gtk4) and with pkg-config's nimbtabs-gtk4, then run it on GTK's X11 backend in a private X
# server and use it with xdotool: a click shows the tab's page, a close button
# takes the tab and its page away, the add button adds a tab with a page of its own; a screen
# reader reads it through GTK's accessibility (e2e/a11y_checker.py gtk); a tab torn off gets a
# window of its own. Then the same program starts on GTK's Wayland backend on a private
# headless weston, where a screen reader reads it too.
#
#   gtk/tests/consumer_gtk.sh BUILD_DIR SOURCE_DIR
set -u
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
. "$SRC/e2e/lib.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/nimbtabs-gtk.XXXXXX")
PREFIX=$WORK/prefix

fail() {
    echo "consumer_gtk: $*" >&2
    exit 1
}
for tool in Xvfb xdotool import convert xdpyinfo weston; do
    command -v "$tool" >/dev/null || fail "$tool is missing (run ./test.sh, which installs it)"
done

echo "== install into $PREFIX"
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || fail "the install failed"
LIBRARIES=$(PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" pkg-config --variable=library_type nimbtabs)
echo "== the libraries are $LIBRARIES"
ls "$PREFIX"/lib/libnimbtabs-gtk4.* >/dev/null 2>&1 || fail "libnimbtabs-gtk4 is not installed"
[ -f "$PREFIX/lib/pkgconfig/nimbtabs-gtk4.pc" ] || fail "nimbtabs-gtk4.pc is not installed"
# The C header compiles alone as C with the prefix and GTK's headers; the C++ one as C++.
echo "#include <nimbtabs/gtk/NimbTabBar.h>" >"$WORK/header.c"
# shellcheck disable=SC2046
gcc -std=c11 -fsyntax-only -Wall -Wextra -Werror -I"$PREFIX/include" $(pkg-config --cflags gtk4) \
    "$WORK/header.c" || fail "NimbTabBar.h does not compile alone as C"
echo "#include <nimbtabs/gtk/NimbTabBarStrip.h>" >"$WORK/header.cpp"
# shellcheck disable=SC2046
g++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$PREFIX/include" $(pkg-config --cflags gtk4) \
    "$WORK/header.cpp" || fail "NimbTabBarStrip.h does not compile alone"

echo "== find_package(NimbTabs COMPONENTS gtk4): build examples/gtk-tabs out of tree"
cmake -S "$SRC/examples/gtk-tabs" -B "$WORK/gtk-tabs" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" >"$WORK/cfg.log" 2>&1 ||
    { cat "$WORK/cfg.log" >&2; fail "configuring examples/gtk-tabs failed"; }
cmake --build "$WORK/gtk-tabs" >"$WORK/build.log" 2>&1 ||
    { cat "$WORK/build.log" >&2; fail "building examples/gtk-tabs failed"; }
APP=$WORK/gtk-tabs/gtk-tabs

echo "== pkg-config nimbtabs-gtk4: the example compiled as C, linked by the C++ driver"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
# shellcheck disable=SC2046
gcc -std=c11 -O1 -Wall -Wextra -Werror -c -o "$WORK/main.o" "$SRC/examples/gtk-tabs/main.c" \
    $(pkg-config --cflags nimbtabs-gtk4) || fail "the pkg-config compile failed"
# shellcheck disable=SC2046
g++ -o "$WORK/gtk-tabs-pc" "$WORK/main.o" -Wl,-rpath,"$PREFIX/lib" \
    $(pkg-config --libs nimbtabs-gtk4) || fail "the pkg-config link failed"
"$WORK/gtk-tabs-pc" --bogus >/dev/null 2>&1
[ $? = 2 ] || fail "the pkg-config build of gtk-tabs did not refuse an unknown switch"
"$APP" --bogus >/dev/null 2>&1
[ $? = 2 ] || fail "gtk-tabs did not refuse an unknown switch with exit code 2"
env -u DISPLAY -u WAYLAND_DISPLAY GDK_BACKEND=x11 "$APP" >/dev/null 2>&1
[ $? = 1 ] || fail "gtk-tabs without a display did not fail with exit code 1"

e2e_start || fail "no X server"
cleanup() {
    e2e_stop
    rm -rf "$WORK"
}
trap cleanup EXIT
export GDK_BACKEND=x11

LOG=$WORK/app.log
last_current() { grep '^current ' "$LOG" | tail -n 1 | cut -d' ' -f2; }
STRIP_Y=6 # the strip's top in the window
PAGE_Y=120

echo "== X11"
"$APP" >"$LOG" 2>&1 &
E2E_APP=$!
E2E_WIN=""
for _ in $(seq 1 200); do
    E2E_WIN=$(xdotool search --name '^NimbTabs GTK example$' 2>/dev/null | head -n 1)
    [ -n "$E2E_WIN" ] && break
    sleep 0.05
done
[ -n "$E2E_WIN" ] || { cat "$LOG" >&2; fail "the window did not appear"; }
e2e_settle 0.8
eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
check "it starts on the first tab" test "$(last_current)" = 0
e2e_shot
page0=$(e2e_pixel 240 $PAGE_Y)
e2e_click 170 $((STRIP_Y + 12))
e2e_move 240 $PAGE_Y
e2e_settle
e2e_shot
check "a click on the second tab reports it" test "$(last_current)" = 1
check "and shows its page ($page0 before, $(e2e_pixel 240 $PAGE_Y) now)" \
    test "$(e2e_pixel 240 $PAGE_Y)" != "$page0"
page1=$(e2e_pixel 240 $PAGE_Y)
# The selected tab's close button: near its right edge (x 115 + 120 - 10).
e2e_move 225 $((STRIP_Y + 9))
e2e_settle
xdotool click 1
e2e_move 240 $PAGE_Y
e2e_settle 0.5
e2e_shot
check "its close button removes it" grep -q '^removed 1$' "$LOG"
check "and its page goes: another shows ($(e2e_pixel 240 $PAGE_Y))" \
    test "$(e2e_pixel 240 $PAGE_Y)" != "$page1"
# The add button after the three tabs left (3 x 115 + 5, less the skin's 5).
e2e_click $((3 * 115 + 10)) $((STRIP_Y + 12))
e2e_settle
check "the add button adds a tab, current" grep -q '^added 3$' "$LOG"
check "which is current" test "$(last_current)" = 3
# The click gave the bar the keyboard focus: Left selects the tab before.
xdotool key Left
e2e_settle
check "Left selects the tab before ($(last_current))" test "$(last_current)" = 2
# Pulled down out of the bar and dropped where no window is, a tab gets a window of its own,
# which the window system places.
e2e_move 60 $((STRIP_Y + 12))
xdotool mousedown 1
for dy in 8 16 24 32 40 48 64 80; do
    e2e_move 60 $((STRIP_Y + 12 + dy))
    sleep 0.05
done
xdotool mousemove 700 650
sleep 0.2
xdotool mousemove 710 660
sleep 0.2
xdotool mouseup 1
e2e_settle 1
check "a tab dropped over no window is torn off" grep -q '^torn off 0$' "$LOG"
check "into a window of its own" test -n "$(xdotool search --name 'torn off' 2>/dev/null | head -n 1)"
kill "$E2E_APP" 2>/dev/null && wait "$E2E_APP" 2>/dev/null
E2E_APP=""

# The bar as a screen reader reads it through GTK's own accessibility, on a private bus.
check "a screen reader reads the bar, its tabs, their close buttons and their actions" \
    bash "$SRC/e2e/a11y_check.sh" gtk "$APP"

echo "== Wayland"
WLOG=$WORK/wayland.log
env -u GDK_BACKEND bash "$SRC/gtk/tests/on_weston.sh" timeout -s INT 4 "$APP" >"$WLOG" 2>&1
check "the example runs on Wayland until it is stopped ($(grep -c . "$WLOG") lines)" \
    grep -q '^current 0$' "$WLOG"
check "with no critical warning from GTK" eval '! grep -q CRITICAL "$WLOG"'
check "a screen reader reads it on Wayland as on X11" \
    bash "$SRC/e2e/a11y_check.sh" gtk-wayland "$APP"

echo "consumer_gtk: $E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" = 0 ]
