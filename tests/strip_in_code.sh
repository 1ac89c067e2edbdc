#!/usr/bin/env bash
# A program that builds its strip in code links none of the form machinery: neither the
# standard controls (TLabel, TPanel, TCheckBox, TEdit, TUpDown, TComboBox), nor the form
# reader, nor the published properties of the framework and of the strip. With static
# libraries the program's symbol table holds none of their symbols: none that names one of
# their classes or entry points, and none of those the form machinery's own libraries define.
# With shared libraries the program loads neither library. The program still runs, and tells
# a screen reader about its strip. The demo, which reads its form, shows that the check sees
# the form machinery where it is.
#
#   tests/strip_in_code.sh PROGRAM DEMO FORMKIT_LIBRARY STRIPPROPS_LIBRARY
set -euo pipefail
PROGRAM=$1
DEMO=$2
FORMKIT=$3
STRIPPROPS=$4
WORK=$(mktemp -d "${TMPDIR:-/tmp}/nimbtabs-strip-in-code.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "strip_in_code: $*" >&2
    exit 1
}

"$PROGRAM" "$WORK/strip.png" >"$WORK/tree.txt" || fail "the program failed"
[ -s "$WORK/strip.png" ] || fail "the program wrote no picture"
grep -q "Tabs" "$WORK/tree.txt" || fail "no strip among the descriptions: $(cat "$WORK/tree.txt")"

# The classes and entry points of the form machinery, as nm -C names their members, vtables,
# type information and descriptions.
CLASSES='TLabel|TPanel|TCheckBox|TEdit|TUpDown|TComboBox|TComboList|TComboItem|TStrings'
ENTRIES='ReadComponentRes|RegisterPlatformProperties|RegisterStandardControls|RegisterMenuClasses'
ENTRIES+='|RegisterNimbTabsClasses|RegisterProperties|FindProperty|TPropInfo|TClassProps'
NAMED="nimb::((\(anonymous namespace\)::)?($CLASSES)(Accessible)?|$ENTRIES)([^A-Za-z0-9_]|\$)"

# Every global symbol the form machinery's libraries define (weak ones are inline code any
# object may hold).
defined_by() {
    nm --defined-only "$@" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDRB]$/ { print $3 }' | sort -u
}

if readelf -d "$PROGRAM" | grep -q 'NEEDED.*libnimbtabs'; then
    KIND=shared
    for Library in "$FORMKIT" "$STRIPPROPS"; do
        Name=$(basename "$Library" | sed 's/\.so.*//')
        ! ldd "$PROGRAM" | grep "$Name\.so" >/dev/null || fail "the program loads $Name"
        ldd "$DEMO" | grep "$Name\.so" >/dev/null ||
            fail "the demo does not load $Name: is the check blind?"
    done
else
    KIND=static
    defined_by "$FORMKIT" "$STRIPPROPS" >"$WORK/machinery.txt"
    [ "$(wc -l <"$WORK/machinery.txt")" -gt 100 ] ||
        fail "only $(wc -l <"$WORK/machinery.txt") symbols found in the form machinery's libraries"
    nm --defined-only "$PROGRAM" | awk 'NF == 3 { print $3 }' | sort -u >"$WORK/program.txt"
    FOUND=$( (comm -12 "$WORK/machinery.txt" "$WORK/program.txt" | c++filt
        nm -C --defined-only "$PROGRAM" | cut -d' ' -f3- | grep -E "$NAMED") | sort -u || true)
    [ -z "$FOUND" ] ||
        fail "the program holds $(echo "$FOUND" | wc -l) symbols of the form machinery:
$(echo "$FOUND" | head -20)"
    nm -C --defined-only "$DEMO" >"$WORK/demo.txt"
    for Name in TLabel TPanel TCheckBox TComboBox ReadComponentRes RegisterNimbTabsClasses; do
        grep -qE "nimb::$Name([^A-Za-z0-9_]|\$)" "$WORK/demo.txt" ||
            fail "the demo holds no nimb::$Name: is the check blind?"
    done
fi
echo "strip_in_code: the program holds none of the form machinery ($KIND libraries)"
