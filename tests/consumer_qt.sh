#!/usr/bin/env bash
# A Qt program's view of NimbTabs: install the already-built tree (with NimbTabs::qt; static or
# shared libraries) into a temporary prefix, build examples/qt-tabs out of tree with find_package(NimbTabs COMPONENTS
# qt), then run it on Qt's X11 platform in a private X server and use it with xdotool: a click
# shows the tab's page, a close button takes the page away, and a band drag in the scroll
# style holds the pointer in the band until the button comes up. Then examples/qt-editor, built
# the same way and checked to be a plain Qt program without its extras, under openbox: files
# opened from the command line and File > Open, an edit marking its tab, a close button asking
# to save (Cancel keeps the tab, Save writes it), a tab dragged to a second window with its
# document, one torn off into a window of its own, and a window closed when its last tab leaves.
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
for tool in Xvfb xdotool import convert xdpyinfo xwininfo openbox wmctrl; do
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

echo "== examples/qt-editor out of tree, and the same source as a plain Qt program"
cmake -S "$SRC/examples/qt-editor" -B "$WORK/qt-editor" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >"$WORK/cfg.log" 2>&1 ||
    { cat "$WORK/cfg.log" >&2; fail "configuring examples/qt-editor failed"; }
cmake --build "$WORK/qt-editor" >"$WORK/build.log" 2>&1 ||
    { cat "$WORK/build.log" >&2; fail "building examples/qt-editor failed"; }
EDITOR_APP=$WORK/qt-editor/qt-editor
# Without its extras and with Qt's class names, the editor is a program of Qt's alone.
sed -e '/Beyond QTabWidget:/,/End of the extras/d' -e '/\/\/ extra$/d' -e '/^using nimb::/d' \
    -e 's|<nimbtabs/qt/QNimb\(\w*\)\.h>|<Q\1>|' -e 's/QNimbTab/QTab/g' \
    "$SRC/examples/qt-editor/main.cpp" >"$WORK/plain-editor.cpp"
! grep -q nimb "$WORK/plain-editor.cpp" || fail "the plain editor still names NimbTabs"
# shellcheck disable=SC2046
g++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror -fPIC $(pkg-config --cflags Qt6Widgets) \
    "$WORK/plain-editor.cpp" || fail "the editor without its extras is not a plain Qt program"
"$EDITOR_APP" --bogus >/dev/null 2>&1
[ $? = 2 ] || fail "qt-editor did not refuse an unknown switch with exit code 2"
QT_QPA_PLATFORM=offscreen "$EDITOR_APP" "$WORK" >/dev/null 2>&1
[ $? = 1 ] || fail "qt-editor did not refuse a folder to open with exit code 1"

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

echo "== the editor: open, edit, close with the save question, drag a tab to another window"
e2e_start_wm || fail "no window manager"
DOCS=$WORK/docs
mkdir -p "$DOCS"
printf 'first line\n' >"$DOCS/notes.txt"
printf 'buy milk\n' >"$DOCS/todo.txt"
printf 'third\n' >"$DOCS/third.txt"
LOG=$WORK/editor.log
"$EDITOR_APP" "$DOCS/notes.txt" "$DOCS/todo.txt" >"$LOG" 2>&1 &
E2E_APP=$!
# The window named by $1's title ending, once it shows; sets WIN to it and WIN_X, WIN_Y to its
# client origin (xdotool's geometry counts the window manager's frame twice).
editor_window() {
    WIN=""
    for _ in $(seq 1 200); do
        WIN=$(xdotool search --name "$1\$" 2>/dev/null | head -n 1)
        [ -n "$WIN" ] && break
        sleep 0.05
    done
    [ -n "$WIN" ] || { cat "$LOG" >&2; fail "no window named '$1'"; }
    e2e_settle 0.6
    WIN_X=$(xwininfo -id "$WIN" | sed -n 's/.*Absolute upper-left X: *//p')
    WIN_Y=$(xwininfo -id "$WIN" | sed -n 's/.*Absolute upper-left Y: *//p')
}
title() { xdotool getwindowname "$1"; }
editor_window 'NimbTabs editor 1'
W1=$WIN
# Where the tab bar stands below the menu bar, as the editor reports it.
TABS_Y=$(sed -n 's/^window 1: tabs at [0-9]* //p' "$LOG" | head -n 1)
check "the editor reports where its tabs stand ($TABS_Y)" test -n "$TABS_Y"
TABS_Y=${TABS_Y:-20}
TAB_Y=$((TABS_Y + 12))
# Tab I's middle and its close button: the tabs of 120 pixels overlap by 5.
tab_x() { echo $((115 * $1 + 60)); }
close_x() { echo $((115 * $1 + 107)); }
check "both files from the command line are open" \
    grep -q "^opened $DOCS/todo.txt\$" "$LOG"
check "the window names the last one opened ($(title "$W1"))" \
    test "$(title "$W1")" = "todo.txt - NimbTabs editor 1"
# File > Open, from its shortcut: Qt's file dialog takes a typed path.
xdotool key ctrl+o
e2e_settle 1
xdotool type --delay 20 "$DOCS/third.txt"
xdotool key Return
e2e_settle 0.8
check "File > Open opens a third tab" grep -q "^opened $DOCS/third.txt\$" "$LOG"
check "and shows it ($(title "$W1"))" test "$(title "$W1")" = "third.txt - NimbTabs editor 1"

# The third tab seen in the background, before and after an edit.
e2e_click "$(tab_x 0)" $TAB_Y
e2e_move 300 200
e2e_settle
e2e_shot
plain_tab=$(e2e_region 231 "$TABS_Y" 115 24)
e2e_click "$(tab_x 2)" $TAB_Y
e2e_click 300 200
xdotool type --delay 20 "hello "
e2e_settle
check "an edit marks the window modified ($(title "$W1"))" \
    test "$(title "$W1")" = "third.txt* - NimbTabs editor 1"
e2e_click "$(tab_x 0)" $TAB_Y
e2e_move 300 200
e2e_settle
e2e_shot
check "the edited tab shows the unsaved-changes mark" \
    test "$(e2e_region 231 "$TABS_Y" 115 24)" != "$plain_tab"

# Its close button asks: Cancel keeps the tab, Save writes the file and closes it.
e2e_click "$(tab_x 2)" $TAB_Y
e2e_move "$(close_x 2)" $((TABS_Y + 9))
e2e_settle
xdotool click 1
e2e_settle 0.8
check "the close button asks to save" test -n "$(xdotool search --name '^NimbTabs editor$')"
xdotool key Escape
e2e_settle 0.5
check "Cancel keeps the tab ($(title "$W1"))" test "$(title "$W1")" = "third.txt* - NimbTabs editor 1"
check "and closes nothing" test -z "$(grep '^closed ' "$LOG")"
e2e_move "$(close_x 2)" $((TABS_Y + 9))
e2e_settle
xdotool click 1
e2e_settle 0.8
xdotool key Return
e2e_settle 0.5
check "Save saves the file" grep -q "^saved $DOCS/third.txt\$" "$LOG"
check "with the edit in it" grep -q "hello" "$DOCS/third.txt"
check "and closes the tab" grep -q '^closed third.txt$' "$LOG"
check "which leaves the window on another ($(title "$W1"))" \
    test "$(title "$W1")" = "todo.txt - NimbTabs editor 1"

# File > New Window opens a second window, beside the first, with an untitled document.
xdotool key ctrl+shift+n
editor_window 'NimbTabs editor 2'
W2=$WIN W2_X=$WIN_X W2_Y=$WIN_Y
editor_window 'NimbTabs editor 1'
e2e_shot
empty_page=$(e2e_region $((W2_X - WIN_X + 2)) $((W2_Y - WIN_Y + TABS_Y + 30)) 200 40)
check "the second window starts untitled ($(title "$W2"))" \
    test "$(title "$W2")" = "Untitled - NimbTabs editor 2"
# Drags the tab at screen point ($1, $2) out of its bar, pulling it down first, and drops it at
# screen point ($3, $4), passing by on the way.
drag_tab() {
    xdotool mousemove --sync "$1" "$2"
    e2e_settle 0.2
    xdotool mousedown 1
    for Y in 4 10 20 40 60; do
        xdotool mousemove "$1" $(($2 + Y))
        sleep 0.1
    done
    for Step in 1 2 3; do
        xdotool mousemove $(($1 + ($3 - $1) * Step / 4)) $(($2 + 60 + ($4 - $2 - 60) * Step / 4))
        sleep 0.1
    done
    xdotool mousemove $(($3 - 10)) "$4"
    sleep 0.3
    xdotool mousemove "$3" "$4"
    sleep 0.3
    xdotool mouseup 1
    e2e_settle 0.8
}
# notes.txt pulled down out of the first window's bar and over the second's, where it drops.
drag_tab $((WIN_X + $(tab_x 0))) $((WIN_Y + TAB_Y)) $((W2_X + 160)) $((W2_Y + TAB_Y))
check "the second window takes the dragged tab" grep -q '^window 2 took notes.txt$' "$LOG"
check "and shows its document ($(title "$W2"))" test "$(title "$W2")" = "notes.txt - NimbTabs editor 2"
e2e_shot
check "whose text came along" \
    test "$(e2e_region $((W2_X - WIN_X + 2)) $((W2_Y - WIN_Y + TABS_Y + 30)) 200 40)" != "$empty_page"
check "the first window keeps its other tab ($(title "$W1"))" \
    test "$(title "$W1")" = "todo.txt - NimbTabs editor 1"

# Dropped over no window, a tab is torn off into a window of its own.
drag_tab $((W2_X + $(tab_x 1))) $((W2_Y + TAB_Y)) 700 700
check "a tab dropped over no window gets a window of its own" \
    test -n "$(xdotool search --name '^notes.txt - NimbTabs editor 3$')"
check "which it left ($(title "$W2"))" test "$(title "$W2")" = "Untitled - NimbTabs editor 2"
# The first window's last tab goes to the second: the empty window closes.
drag_tab $((WIN_X + $(tab_x 0))) $((WIN_Y + TAB_Y)) $((W2_X + 160)) $((W2_Y + TAB_Y))
check "the second window takes the first one's last tab" grep -q '^window 2 took todo.txt$' "$LOG"
check "and the first window, left empty, closes" \
    test -z "$(xdotool search --name 'NimbTabs editor 1$')"
check "the editor runs on" kill -0 "$E2E_APP"

echo "consumer_qt: $E2E_PASSES passed, $E2E_FAILURES failed"
[ "$E2E_FAILURES" = 0 ]
