#!/usr/bin/env bash
# What the GTK widget's installed C header puts into a program's names: compiled as C after
# GTK's own headers, it may add macros named NIMB_* only, and global names of its own only:
# functions nimb_*, the types NimbTabBar and NimbTabBarClass (with the structs behind them),
# and what G_DECLARE_FINAL_TYPE declares for them (NIMB_TAB_BAR, NIMB_IS_TAB_BAR, GLib's
# autoptr helpers for NimbTabBar). The C++ header beside it adds namespace nimb only.
#
#   gtk/tests/gtk_names.sh BUILD_DIR
set -euo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/nimbtabs-gtk-names.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix

fail() {
    echo "gtk_names: $*" >&2
    exit 1
}
command -v clang-14 >/dev/null || fail "clang-14 is missing (run ./test.sh, which installs it)"
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
# shellcheck disable=SC2207
CFLAGS=(-I"$PREFIX/include" $(pkg-config --cflags gtk4))

echo "== macros: only NIMB_*"
echo '#include <gtk/gtk.h>' >"$WORK/before.c"
printf '#include <gtk/gtk.h>\n#include <nimbtabs/gtk/NimbTabBar.h>\n' >"$WORK/after.c"
macros() { gcc -std=c11 "${CFLAGS[@]}" -dM -E "$1" | awk '{ sub(/\(.*/, "", $2); print $2 }' | sort -u; }
macros "$WORK/before.c" >"$WORK/before.txt"
macros "$WORK/after.c" >"$WORK/after.txt"
ADDED=$(comm -13 "$WORK/before.txt" "$WORK/after.txt")
OUTSIDE=$(echo "$ADDED" | grep -v '^NIMB_' || true)
[ -z "$OUTSIDE" ] || fail "the header defines macros outside NIMB_*: $(echo $OUTSIDE)"
echo "$ADDED" | grep -q '^NIMB_TYPE_TAB_BAR$' || fail "NIMB_TYPE_TAB_BAR not seen: is the check blind?"

echo "== global names: the bar's own"
printf '#include <gtk/gtk.h>\ntypedef int nimb_names_begin;\n#include <nimbtabs/gtk/NimbTabBar.h>\ntypedef int nimb_names_end;\n' \
    >"$WORK/names.c"
clang-14 -std=c11 "${CFLAGS[@]}" -fsyntax-only -fno-color-diagnostics -Xclang -ast-dump \
    "$WORK/names.c" >"$WORK/ast.txt" || fail "the header does not compile with clang as C"
# Each top-level declaration between the markers, by its name: the word before its type in
# quotes, or a struct's tag (an anonymous struct has none).
awk '/^[|`]-TypedefDecl .* nimb_names_begin /{ on = 1; next }
     /^[|`]-TypedefDecl .* nimb_names_end /{ on = 0; found = 1 }
     on && /^[|`]-/ { print }
     END { if (!found) print "no end marker" }' "$WORK/ast.txt" |
    sed -E "s/ '.*//; s/ definition$//" | awk '$NF != "struct" { print $1, $NF }' >"$WORK/top.txt"
[ -s "$WORK/top.txt" ] || fail "no declaration seen: is the check blind?"
OWN='^(nimb_[a-z0-9_]+|_?NimbTabBar(Class)?|NIMB_TAB_BAR|NIMB_IS_TAB_BAR|NimbTabBar(Class)?_(s?list|queue)?autoptr|glib_(s?list|queue)?autoptr_(clear|cleanup)_NimbTabBar(Class)?)$'
OTHER=$(awk '{ print $2 }' "$WORK/top.txt" | grep -Ev "$OWN" || true)
[ -z "$OTHER" ] || fail "the header declares names that are not the bar's: $(echo $OTHER)"
grep -q ' nimb_tab_bar_new$' "$WORK/top.txt" || fail "nimb_tab_bar_new not seen: is the check blind?"

echo "== the C++ header: namespace nimb"
printf '#include <nimbtabs/gtk/NimbTabBar.h>\nnamespace nimb_names_begin {}\n#include <nimbtabs/gtk/NimbTabBarStrip.h>\nnamespace nimb_names_end {}\n' \
    >"$WORK/names.cpp"
clang++-14 -std=c++20 "${CFLAGS[@]}" -fsyntax-only -fno-color-diagnostics -Xclang -ast-dump \
    "$WORK/names.cpp" >"$WORK/astxx.txt" || fail "NimbTabBarStrip.h does not compile with clang"
OTHER=$(awk '/^[|`]-NamespaceDecl .* nimb_names_begin$/ { on = 1; next }
     /^[|`]-NamespaceDecl .* nimb_names_end$/ { on = 0 }
     on && /^[|`]-/ && !/NamespaceDecl .* nimb$/ { print }' "$WORK/astxx.txt")
[ -z "$OTHER" ] || fail "NimbTabBarStrip.h declares outside namespace nimb: $OTHER"
echo "gtk_names: all good"
