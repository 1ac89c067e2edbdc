#!/usr/bin/env bash
# A library consumer's view of NimbTabs: install the already-built tree, static or shared, into
# a temporary prefix and move it elsewhere (an installed tree may be moved), check what landed
# there and that the package says which kind it holds, build both examples out of tree with
# find_package(NimbTabs) and one of them again through pkg-config with a plain g++ line, then
# run them headless, and the window example and the installed demo (whose window comes from
# its loadable module) in a private X server.
#
#   tests/consumer_build.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/nimbtabs-consumer.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix
START=$(date +%s%N)

fail() {
    echo "consumer_build: $*" >&2
    exit 1
}

# The width and height a PNG file's header gives, as "W H".
png_size() {
    [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "not a PNG: $1"
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}

echo "== install, then move the prefix to $PREFIX"
cmake --install "$BUILD" --prefix "$WORK/installed" >/dev/null
mv "$WORK/installed" "$PREFIX"

# The package names the kind of its libraries, in both its forms, and holds that kind only.
KIND=$(PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig" pkg-config --variable=library_type nimbtabs)
echo "== the libraries are $KIND"
case $KIND in
static)
    [ -f "$PREFIX/lib/libnimbtabs.a" ] || fail "a static install without libnimbtabs.a"
    if find "$PREFIX/lib" -name 'libnimbtabs*.so*' | grep -q .; then
        fail "a static install holds shared libraries"
    fi
    ;;
shared)
    [ -f "$PREFIX/lib/libnimbtabs.so.1" ] || fail "a shared install without libnimbtabs.so.1"
    if find "$PREFIX/lib" -name 'libnimbtabs*.a' | grep -q .; then
        fail "a shared install holds static libraries"
    fi
    for Lib in "$PREFIX"/lib/libnimbtabs*.so; do
        SONAME=$(readelf -d "$Lib" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
        [ "$SONAME" = "$(basename "$Lib").1" ] || fail "$(basename "$Lib") has the soname '$SONAME'"
    done
    ;;
*) fail "nimbtabs.pc names no library type ('$KIND')" ;;
esac

# Only <prefix>/include/nimbtabs holds headers, the private text service among none of them.
[ -f "$PREFIX/include/nimbtabs/NimbTabs.h" ] || fail "NimbTabs.h is not installed"
[ -f "$PREFIX/include/nimbtabs/DefaultSkin.h" ] || fail "DefaultSkin.h is not installed"
if find "$PREFIX/include" -name Text.h | grep -q .; then fail "the private Text.h is installed"; fi
if find "$PREFIX/include" -type f ! -path "$PREFIX/include/nimbtabs/*" | grep -q .; then
    fail "files outside include/nimbtabs: $(find "$PREFIX/include" -type f ! -path "$PREFIX/include/nimbtabs/*")"
fi
if find "$PREFIX/include" -type f ! -name '*.h' | grep -q .; then fail "non-header files under include/"; fi

# Every installed header compiles with nothing but the prefix on the include path, so nothing an
# installed header includes was left behind. The Qt widget's header needs Qt's as well:
# tests/consumer_qt.sh checks it; the GTK widget's needs GTK's: gtk/tests/consumer_gtk.sh.
(cd "$PREFIX/include" && find nimbtabs -name '*.h' ! -path 'nimbtabs/qt/*' ! -path 'nimbtabs/gtk/*' | sort |
    sed 's/.*/#include <&>/') >"$WORK/all_headers.cpp"
g++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror -H -I"$PREFIX/include" "$WORK/all_headers.cpp" \
    2>"$WORK/headers.txt" || { cat "$WORK/headers.txt" >&2; fail "the installed headers do not compile alone"; }
if grep -o '[^ ]*nimbtabs/[^ ]*\.h' "$WORK/headers.txt" | grep -v "^$PREFIX/include/" | grep -q .; then
    fail "an installed header reaches a header outside the prefix"
fi

# The installed demo runs from the prefix: headless without SDL, and it finds its window module
# where the install put it.
[ -f "$PREFIX/lib/nimbtabs/nimbtabs-sdl.so" ] || fail "the demo's window module is not installed"
"$PREFIX/bin/nimbtabs-demo" --screenshot "$WORK/demo.png" || fail "the installed demo failed"
[ "$(png_size "$WORK/demo.png")" = "492 249" ] || fail "the installed demo's screenshot is $(png_size "$WORK/demo.png")"

# The CMake package says the same: NimbTabs_SHARED_LIBS, and targets of that type.
mkdir -p "$WORK/kind"
cat >"$WORK/kind/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(kind LANGUAGES CXX)
find_package(NimbTabs REQUIRED)
get_target_property(Type NimbTabs::nimbtabs TYPE)
message(STATUS "kind: ${NimbTabs_SHARED_LIBS} ${Type}")
CMAKE
cmake -S "$WORK/kind" -B "$WORK/kind/build" -DCMAKE_PREFIX_PATH="$PREFIX" >"$WORK/kind.log" 2>&1 ||
    { cat "$WORK/kind.log" >&2; fail "find_package(NimbTabs) failed"; }
case $KIND in
static) WANT="kind: OFF STATIC_LIBRARY" ;;
shared) WANT="kind: ON SHARED_LIBRARY" ;;
esac
grep -q -- "-- $WANT\$" "$WORK/kind.log" ||
    fail "the CMake package does not say $KIND: $(grep -- '-- kind:' "$WORK/kind.log")"

echo "== find_package: configure and build both examples out of tree"
for Example in window render-png; do
    cmake -S "$SRC/examples/$Example" -B "$WORK/$Example" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >/dev/null ||
        fail "configuring examples/$Example failed"
    cmake --build "$WORK/$Example" >/dev/null || fail "building examples/$Example failed"
done

# Before 1.0 a newer minor version is another interface: asking for it must fail.
VERSION=$(sed -n 's/^Version: //p' "$PREFIX/lib/pkgconfig/nimbtabs.pc")
NEXT_MINOR=$(echo "$VERSION" | awk -F. '{ print $1 "." $2 + 1 }')
mkdir -p "$WORK/newer"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(newer LANGUAGES CXX)\nfind_package(NimbTabs %s REQUIRED)\n' \
    "$NEXT_MINOR" >"$WORK/newer/CMakeLists.txt"
if cmake -S "$WORK/newer" -B "$WORK/newer/build" -DCMAKE_PREFIX_PATH="$PREFIX" >/dev/null 2>&1; then
    fail "find_package(NimbTabs $NEXT_MINOR) accepted version $VERSION"
fi

echo "== run them headless"
"$WORK/render-png/render-png" "$WORK/strip.png" --width 300 --tabs 6 --selected 2
[ "$(png_size "$WORK/strip.png")" = "300 28" ] || fail "render-png wrote $(png_size "$WORK/strip.png")"
"$WORK/render-png/render-png" "$WORK/default.png"
[ "$(png_size "$WORK/default.png")" = "492 28" ] || fail "render-png's default size is wrong"
for Bad in "--width 0" "--tabs -1" "--tabs 2 --selected 3" "--width x"; do
    # shellcheck disable=SC2086
    if "$WORK/render-png/render-png" "$WORK/bad.png" $Bad 2>/dev/null; then
        fail "render-png accepted $Bad"
    fi
done
if "$WORK/render-png/render-png" "$WORK/no/such/folder/x.png" 2>/dev/null; then
    fail "render-png reported success for an unwritable file"
fi

SDL_VIDEODRIVER=offscreen "$WORK/window/window" --screenshot "$WORK/window.png"
[ "$(png_size "$WORK/window.png")" = "480 200" ] || fail "window wrote $(png_size "$WORK/window.png")"
# Built in code, it scales as a stored form does.
SDL_VIDEODRIVER=offscreen NIMB_SCALE=2 "$WORK/window/window" --screenshot "$WORK/window2.png"
[ "$(png_size "$WORK/window2.png")" = "960 400" ] ||
    fail "window at NIMB_SCALE=2 wrote $(png_size "$WORK/window2.png")"
if env -u DISPLAY -u WAYLAND_DISPLAY "$WORK/window/window" 2>/dev/null; then
    fail "window without a display exited 0"
fi

echo "== pkg-config: the window example with a plain g++ line"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
[ "$(pkg-config --modversion nimbtabs)" = "$(pkg-config --modversion nimbtabs-sdl)" ] ||
    fail "the two pkg-config modules disagree on the version"
# Static libraries need cairo, pango and fontconfig on every link line; shared ones only on a
# --static one.
LIBS=$(pkg-config --libs nimbtabs)
STATIC_LIBS=$(pkg-config --static --libs nimbtabs)
case $KIND in
static) [[ " $LIBS " == *" -lcairo "* ]] || fail "static: pkg-config --libs nimbtabs lacks -lcairo: $LIBS" ;;
shared)
    [[ " $LIBS " != *" -lcairo "* ]] || fail "shared: pkg-config --libs nimbtabs names -lcairo: $LIBS"
    [[ " $STATIC_LIBS " == *" -lcairo "* ]] || fail "shared: --static lacks -lcairo: $STATIC_LIBS"
    ;;
esac
# The prefix is no system folder: the program is told where its shared libraries are.
# shellcheck disable=SC2046
g++ -std=c++20 -O1 -o "$WORK/window-pc" "$SRC/examples/window/main.cpp" -Wl,-rpath,"$PREFIX/lib" \
    $(pkg-config --cflags --libs nimbtabs-sdl) || fail "the pkg-config build failed"
if [ "$KIND" = shared ]; then
    for Program in "$WORK/window-pc" "$WORK/window/window" "$WORK/render-png/render-png" \
        "$PREFIX/bin/nimbtabs-demo"; do
        ldd "$Program" >"$WORK/ldd.txt"
        USED=$(sed -n 's/^\s*libnimbtabs.so.1 => \(.*\) (0x.*/\1/p' "$WORK/ldd.txt")
        [ -n "$USED" ] && [ "$(realpath "$USED")" = "$(realpath "$PREFIX/lib/libnimbtabs.so.1")" ] ||
            fail "$Program does not use the installed libnimbtabs.so.1: $(grep nimbtabs "$WORK/ldd.txt")"
    done
fi
SDL_VIDEODRIVER=offscreen "$WORK/window-pc" --screenshot "$WORK/window-pc.png"
cmp -s "$WORK/window.png" "$WORK/window-pc.png" ||
    fail "the pkg-config build renders differently from the find_package build"

# The real window in a private X server shows what the headless screenshot shows.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
    echo "== the window on a private X server"
    (
        . "$SRC/e2e/lib.sh"
        e2e_start || exit 1
        trap e2e_stop EXIT
        "$WORK/window/window" >"$WORK/window.log" 2>&1 &
        E2E_APP=$!
        WIN=""
        for _ in $(seq 1 200); do
            WIN=$(xdotool search --name '^NimbTabs window$' 2>/dev/null | head -n 1)
            [ -n "$WIN" ] && break
            sleep 0.05
        done
        [ -n "$WIN" ] || { cat "$WORK/window.log" >&2; fail "the window did not appear"; }
        xdotool mousemove 0 0
        e2e_settle 0.5
        eval "$(xdotool getwindowgeometry --shell "$WIN")"
        import -window root "$WORK/root.png"
        convert "$WORK/root.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$WORK/screen.png"
        DIFFER=$(compare -metric AE "$WORK/screen.png" "$WORK/window.png" null: 2>&1 || true)
        [ "$DIFFER" = 0 ] || fail "the window on screen differs from its screenshot in $DIFFER pixels"
        kill "$E2E_APP"
        wait "$E2E_APP" 2>/dev/null || true
        E2E_APP=""

        # The installed demo opens its window through its module, which must find the one
        # framework the program already holds.
        e2e_launch "$PREFIX/bin/nimbtabs-demo" || fail "the installed demo's window did not appear"
        xdotool mousemove 0 0
        e2e_settle 0.5
        import -window root "$WORK/root.png"
        convert "$WORK/root.png" -crop "${WIN_W}x${WIN_H}+$WIN_X+$WIN_Y" +repage "$WORK/demo-screen.png"
        DIFFER=$(compare -metric AE "$WORK/demo-screen.png" "$WORK/demo.png" null: 2>&1 || true)
        [ "$DIFFER" = 0 ] || fail "the installed demo's window differs from its screenshot in $DIFFER pixels"
    ) || exit 1
else
    echo "== no Xvfb, xdotool or ImageMagick: the real window is not checked"
fi

echo "consumer_build: all good in $((($(date +%s%N) - START) / 1000000)) ms"
