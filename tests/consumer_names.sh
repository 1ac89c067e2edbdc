#!/usr/bin/env bash
# What the installed headers put into a program's names: install the built tree (static or
# shared) into a temporary prefix, then
#   - the macros they define: compiled after the system headers they include, every header
#     together may add macros named NIMB_* and nothing else, nor take one away;
#   - the global namespace: clang's syntax tree of the same translation unit, with a marker
#     before and after the installed headers, may hold nothing between the markers but
#     namespace nimb;
#   - tests/consumer_names.cpp, whose own globals are named Application, RECT, DWORD,
#     FillRect, TRANSPARENT, OPAQUE, TForm, TObject, Exception, TPoint, TRect, TTimer and
#     Register, includes every installed header, uses the library through nimb:: and must
#     compile without a warning, link through pkg-config and run headless.
# The Qt widget's header is included where Qt 6 Widgets is found and NimbTabs::qt installed.
#
#   tests/consumer_names.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/nimbtabs-names.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix

fail() {
    echo "consumer_names: $*" >&2
    exit 1
}
command -v clang++-14 >/dev/null || fail "clang++-14 is missing (run ./test.sh, which installs it)"

echo "== install into $PREFIX"
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
KIND=$(pkg-config --variable=library_type nimbtabs)
echo "== the installed libraries are $KIND"

# Every installed header, and the system headers they include.
MODULES=nimbtabs-sdl
CFLAGS=(-std=c++20 -I"$PREFIX/include")
if [ -f "$PREFIX/include/nimbtabs/qt/QNimbTabBar.h" ] && pkg-config --exists Qt6Widgets; then
    MODULES="$MODULES nimbtabs-qt"
    # shellcheck disable=SC2207
    CFLAGS+=($(pkg-config --cflags Qt6Widgets))
else
    echo "== without Qt: the Qt widget's header is left out"
    rm -rf "$PREFIX/include/nimbtabs/qt"
fi
# The GTK widget's header is a C API whose names are GTK's kind of global C names (nimb_*,
# NimbTabBar, NIMB_*): gtk/tests/gtk_names.sh checks those.
rm -rf "$PREFIX/include/nimbtabs/gtk"
(cd "$PREFIX/include" && find nimbtabs -name '*.h' | sort | sed 's/.*/#include <&>/') \
    >"$WORK/nimbtabs_all.h"
grep -rh '^#include <' "$PREFIX/include/nimbtabs" | grep -v '^#include <nimbtabs/' | sort -u \
    >"$WORK/system.h"
echo "$(wc -l <"$WORK/nimbtabs_all.h") headers, over $(wc -l <"$WORK/system.h") system headers"

echo "== macros: only NIMB_*"
cp "$WORK/system.h" "$WORK/before.cpp"
cat "$WORK/system.h" "$WORK/nimbtabs_all.h" >"$WORK/after.cpp"
macros() { g++ "${CFLAGS[@]}" -dM -E "$1" | awk '{ sub(/\(.*/, "", $2); print $2 }' | sort -u; }
macros "$WORK/before.cpp" >"$WORK/before.txt"
macros "$WORK/after.cpp" >"$WORK/after.txt"
ADDED=$(comm -13 "$WORK/before.txt" "$WORK/after.txt" | grep -v '^NIMB_' || true)
[ -z "$ADDED" ] || fail "the installed headers define macros outside NIMB_*: $(echo $ADDED)"
REMOVED=$(comm -23 "$WORK/before.txt" "$WORK/after.txt")
[ -z "$REMOVED" ] || fail "the installed headers undefine macros: $(echo $REMOVED)"
[ -n "$(comm -13 "$WORK/before.txt" "$WORK/after.txt")" ] || fail "no NIMB_ macro seen: is the check blind?"

# The system headers come first, so between the markers the syntax tree holds only what the
# installed headers declare: its top-level entries must all be namespace nimb.
echo "== the global namespace: only nimb"
{
    cat "$WORK/system.h"
    echo 'namespace nimb_names_begin {}'
    cat "$WORK/nimbtabs_all.h"
    echo 'namespace nimb_names_end {}'
} >"$WORK/names.cpp"
clang++-14 "${CFLAGS[@]}" -fsyntax-only -fno-color-diagnostics -Xclang -ast-dump "$WORK/names.cpp" \
    >"$WORK/ast.txt" || fail "the installed headers do not compile with clang"
awk '/^[|`]-NamespaceDecl .* nimb_names_begin$/ { on = 1; next }
     /^[|`]-NamespaceDecl .* nimb_names_end$/ { on = 0; found = 1 }
     on && /^[|`]-/ { print }
     END { if (!found) print "no end marker" }' "$WORK/ast.txt" |
    sed 's/ 0x[0-9a-f]*//; s/ <[^>]*>//' >"$WORK/top.txt"
NIMB=$(grep -c '^[|`]-NamespaceDecl .* nimb$' "$WORK/top.txt" || true)
OTHER=$(grep -v '^[|`]-NamespaceDecl .* nimb$' "$WORK/top.txt" || true)
[ -z "$OTHER" ] || fail "the installed headers declare outside namespace nimb: $OTHER"
[ "$NIMB" -gt 0 ] || fail "no namespace nimb seen: is the check blind?"

echo "== a program with the framework's names as its own"
# shellcheck disable=SC2046
g++ "${CFLAGS[@]}" -O1 -Wall -Wextra -Werror -Wshadow -I"$WORK" -o "$WORK/consumer_names" \
    "$SRC/tests/consumer_names.cpp" -Wl,-rpath,"$PREFIX/lib" $(pkg-config --cflags --libs $MODULES) ||
    fail "the program does not build"
"$WORK/consumer_names" "$WORK/names.png" || fail "the program failed"
[ "$(identify -format '%w %h' "$WORK/names.png")" = "480 200" ] ||
    fail "the program's window is $(identify -format '%w x %h' "$WORK/names.png")"
COLOURS=$(identify -format '%k' "$WORK/names.png")
[ "$COLOURS" -gt 32 ] || fail "the program's window has $COLOURS colours: no strip drawn"
if [ "$KIND" = shared ]; then
    ldd "$WORK/consumer_names" >"$WORK/ldd.txt"
    grep -q "=> $PREFIX/lib/libnimbtabs.so.1 " "$WORK/ldd.txt" ||
        fail "the program does not use the installed libnimbtabs.so.1: $(cat "$WORK/ldd.txt")"
fi
echo "consumer_names: all good ($KIND libraries)"
