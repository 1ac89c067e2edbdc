#!/usr/bin/env bash
# A Qt program's view of NimbTabs: install the already-built tree (with NimbTabs::qt; static or
# shared libraries) into a temporary prefix, build examples/qt-tabs out of tree with find_package(NimbTabs COMPONENTS
# qt), then run it on Qt's X11 platform in a private X server and use it with xdotool: a click
# shows the tab's page, a close button takes the page away, and a band drag in the scroll
# style holds the pointer in the band until the button comes up.
#
#   tests/consumer_qt.sh BUILD_DIR SOURCE_DIR
set -u
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
. "$SRC/e2e/lib.sh"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/nimbtabs-qt.XXXXXX")
PREFIX=$WORK/prefix

fail() {
    echo "consumer_qt: $*" >&2
    exit 1
}
for tool in Xvfb xdotool import convert xdpyinfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing (run ./test.sh, which installs it)"
done

echo "== install into $PREFIX"
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || fail "the install failed"
echo "== the libraries are $(PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" pkg-config --variable=library_type nimbtabs)"
[ -f "$PREFIX/include/nimbtabs/qt/QNimbTabBar.h" ] || fail "QNimbTabBar.h is not installed"
[ -f "$PREFIX/include/nimbtabs/backend/Host.h" ] || fail "Host.h is not installed"
# The widgets' headers compile with the prefix and Qt's headers, and nothing else.
for HEADER in QNimbTabBar.h QNimbTabWidget.h; do
    [ -f "$PREFIX/include/nimbtabs/qt/$HEADER" ] || fail "$HEADER is not installed"
    echo "#include <nimbtabs/qt/$HEADER>" >"$WORK/header.cpp"
    # shellcheck disable=SC2046
    g++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror -fPIC -I"$PREFIX/include" \
        $(pkg-config --cflags Qt6Widgets) "$WORK/header.cpp" || fail "$HEADER does not compile alone"
done

echo "== find_package(NimbTabs COMPONENTS qt): build examples/qt-tabs out of tree"
cmake -S "$SRC/examples/qt-tabs" -B "$WORK/qt-tabs" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >"$WORK/cfg.log" 2>&1 ||
    { cat "$WORK/cfg.log" >&2; fail "configuring examples/qt-tabs failed"; }
cmake --build "$WORK/qt-tabs" >"$WORK/build.log" 2>&1 ||
    { cat "$WORK/build.log" >&2; fail "building examples/qt-tabs failed"; }
APP=$WORK/qt-tabs/qt-tabs

echo "== pkg-config nimbtabs-qt: the example with a plain g++ line"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
# shellcheck disable=SC2046
g++ -std=c++20 -O1 -Wall -Wextra -Werror -o "$WORK/qt-tabs-pc" "$SRC/examples/qt-tabs/main.cpp" \
    -Wl,-rpath,"$PREFIX/lib" $(pkg-config --cflags --libs nimbtabs-qt) ||
    fail "the pkg-config build failed"
"$WORK/qt-tabs-pc" --bogus >/dev/null 2>&1
[ $? = 2 ] || fail "the pkg-config build of qt-tabs did not refuse an unknown switch"
"$APP" --bogus >/dev/null 2>&1
[ $? = 2 ] || fail "qt-tabs did not refuse an unknown switch with exit code 2"

e2e_start || fail "no X server"
cleanup() {
    e2e_stop
    rm -rf "$WORK"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb

# Starts the example with the given switches; sets E2E_WIN and the client geometry.
launch() {
    [ -n "${E2E_APP:-}" ] && kill "$E2E_APP" 2>/dev/null && wait "$E2E_APP" 2>/dev/null
    LOG=$WORK/app-$RANDOM.log
    "$APP" "$@" >"$LOG" 2>&1 &
    E2E_APP=$!
    E2E_WIN=""
    for _ in $(seq 1 200); do
        E2E_WIN=$(xdotool search --name '^NimbTabs Qt example$' 2>/dev/null | head -n 1)
        [ -n "$E2E_WIN" ] && break
        sleep 0.05
    done
    [ -n "$E2E_WIN" ] || { cat "$LOG" >&2; fail "the window did not appear"; }
    e2e_settle 0.6
    eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
    WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}
last_current() { grep '^current ' "$LOG" | tail -n 1 | cut -d' ' -f2; }

STRIP_Y=6 # the strip's top in the window
PAGE_Y=120

echo "== the stretch style"
launch
check "the window is titled 'NimbTabs Qt example'" \
    test "$(xdotool getwindowname "$E2E_WIN")" = "NimbTabs Qt example"
check "it starts on the first tab" test "$(last_current)" = 0
e2e_shot
page0=$(e2e_pixel 240 $PAGE_Y)
# The tabs of 120 pixels less the overlap of 5: the second tab's middle is near x 170.
e2e_click 170 $((STRIP_Y + 12))
e2e_move 240 $PAGE_Y
e2e_settle
e2e_shot
check "a click on the second tab reports it" test "$(last_current)" = 1
check "and shows its page ($page0 before, $(e2e_pixel 240 $PAGE_Y) now)" \
    test "$(e2e_pixel 240 $PAGE_Y)" != "$page0"
page1=$(e2e_pixel 240 $PAGE_Y)
# The selected tab's close button: 4 pixels in from its right edge (x 115 + 120 - 4).
e2e_move 222 $((STRIP_Y + 9))
e2e_settle
xdotool click 1
e2e_move 240 $PAGE_Y
e2e_settle
e2e_shot
check "its close button deletes it" grep -q '^deleting 1$' "$LOG"
check "and its page goes: another shows ($(e2e_pixel 240 $PAGE_Y))" \
    test "$(e2e_pixel 240 $PAGE_Y)" != "$page1"

# The click gave the bar the keyboard focus: Right selects the next tab.
before=$(last_current)
xdotool key Right
e2e_settle
check "Right selects the next tab (current $before, then $(last_current))" \
    test "$(last_current)" = $((before + 1))

echo "== the scroll style: the wheel and a band drag"
launch --scroll
e2e_move 200 $((STRIP_Y + 12))
e2e_settle
e2e_shot
tabs_before=$(e2e_region 0 $STRIP_Y "$WIN_W" 20)
xdotool click 5
e2e_settle
e2e_shot
check "a notch of the wheel over the strip scrolls its tabs" \
    test "$(e2e_region 0 $STRIP_Y "$WIN_W" 20)" != "$tabs_before"
band_y=$((STRIP_Y + 26))
e2e_move 10 $band_y
e2e_settle
e2e_shot
band_before=$(e2e_region 0 $((STRIP_Y + 24)) "$WIN_W" 4)
xdotool mousedown 1
e2e_settle
e2e_move 400 $band_y
e2e_settle
# Away from the band, far below the window: the pointer comes back into the band.
xdotool mousemove $((WIN_X + 300)) $((WIN_Y + 200))
e2e_settle 0.5
e2e_pointer
check "the pointer is held in the band while the button is down (at $POINTER_X,$POINTER_Y)" \
    test "$POINTER_Y" -ge $((STRIP_Y + 24)) -a "$POINTER_Y" -lt $((STRIP_Y + 28))
e2e_shot
check "the drag moved the thumb" test "$(e2e_region 0 $((STRIP_Y + 24)) "$WIN_W" 4)" != "$band_before"
xdotool mouseup 1
e2e_settle
xdotool mousemove $((WIN_X + 300)) $((WIN_Y + 200))
e2e_settle
e2e_pointer
check "after the release the pointer goes where it is moved (at $POINTER_X,$POINTER_Y)" \
    test "$POINTER_X" = 300 -a "$POINTER_Y" = 200

# The bar as a screen reader reads it through Qt's own accessibility, on a private bus.
kill "$E2E_APP" 2>/dev/null && wait "$E2E_APP" 2>/dev/null
E2E_APP=""
check "a screen reader reads the bar, its tabs and their action" \
    bash "$SRC/e2e/a11y_check.sh" qt "$APP"

echo "consumer_qt: $E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" = 0 ]
