#!/usr/bin/env bash
# One framework per process: a program that opens its window through the SDL module
# (nimbtabs-sdl.so) must hold one copy of the framework's state, one Application and one set of
# living forms, whether the libraries are static (the module takes the framework from the
# program, which exports it) or shared (the module and the program share libnimbtabs*.so.1).
# Lists the data the program, the module and every NimbTabs library either loads define in
# namespace nimb (variables, class statics, function statics) and fails when one is defined in
# two of them, or when nimb::Application is not defined exactly once; the module must leave
# every framework symbol it uses undefined, to be bound to the process's one copy.
#
#   tests/one_framework.sh PROGRAM MODULE
set -euo pipefail
PROGRAM=$1
MODULE=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/nimbtabs-one.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "one_framework: $*" >&2
    exit 1
}

# The objects of the process: the program, the module, and the NimbTabs libraries either one
# loads.
{
    echo "$PROGRAM"
    echo "$MODULE"
    ldd "$PROGRAM" "$MODULE" | sed -n 's/^\s*libnimbtabs[^ ]* => \(.*\) (0x.*/\1/p'
} | xargs -n1 realpath | sort -u >"$WORK/objects.txt"

# "OBJECT<TAB>SYMBOL" for each variable of namespace nimb an object defines, from its whole
# symbol table: hidden and local data count too, as a second copy would be hidden. A program
# linked to shared libraries may hold a library's variable by copy relocation: the library then
# uses the program's copy, the one there is, so it is not counted for the program.
while read -r Object; do
    readelf -rW "$Object" | awk '$3 == "R_X86_64_COPY" { sub(/@.*/, "", $5); print $5 }' |
        c++filt >"$WORK/copied.txt"
    nm -C --defined-only "$Object" 2>/dev/null | awk -v obj="$(basename "$Object")" '
        $2 ~ /^[bBdDuV]$/ {
            name = $0; sub(/^[0-9a-f]* [a-zA-Z] /, "", name)
            if (name ~ /^nimb::/) print name
        }' | sort -u | comm -23 - <(sort -u "$WORK/copied.txt") |
        sed "s|^|$(basename "$Object")\t|"
done <"$WORK/objects.txt" | sort -u >"$WORK/data.txt"
echo "objects: $(xargs -n1 basename <"$WORK/objects.txt" | tr '\n' ' ')"
echo "framework variables: $(cut -f2 "$WORK/data.txt" | sort -u | wc -l)"

TWICE=$(cut -f2 "$WORK/data.txt" | sort | uniq -d)
if [ -n "$TWICE" ]; then
    echo "$TWICE" | while read -r Name; do
        echo "  $Name in: $(grep -F "	$Name" "$WORK/data.txt" | cut -f1 | tr '\n' ' ')" >&2
    done
    fail "framework state defined in more than one object"
fi
[ "$(grep -c "	nimb::Application$" "$WORK/data.txt")" = 1 ] || fail "nimb::Application is not defined once"

# What the module leaves undefined of the framework, the process's other objects export.
while read -r Object; do
    [ "$Object" = "$(realpath "$MODULE")" ] || nm -D --defined-only "$Object" | awk '{ print $3 }'
done <"$WORK/objects.txt" | c++filt | sort -u >"$WORK/exported.txt"
nm -D --undefined-only "$MODULE" | awk '{ print $2 }' | c++filt | grep '^nimb::' | sort -u \
    >"$WORK/wanted.txt" || true
[ -s "$WORK/wanted.txt" ] || fail "the window module takes nothing from the process's framework"
MISSING=$(comm -13 "$WORK/exported.txt" "$WORK/wanted.txt")
[ -z "$MISSING" ] || fail "the window module needs what the process does not export: $MISSING"
echo "one_framework: one copy of the framework's state"
