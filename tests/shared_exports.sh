#!/usr/bin/env bash
# What the shared libraries export: every defined dynamic symbol of libnimbtabs*.so and of the
# window and screen-reader modules belongs to namespace nimb (its functions and variables, its classes' vtables,
# type information and thunks), or is a C entry point named nimb_* (the module's
# nimb_sdl_create_backend, nimb_atk_start). Anything else, a standard template instantiated for our types or a
# hook of a sanitizer runtime, would be a second definition for a program's own.
#
#   tests/shared_exports.sh BUILD_DIR
set -euo pipefail
BUILD=$(cd "$1" && pwd)
EXPORTS=$(mktemp "${TMPDIR:-/tmp}/nimbtabs-exports.XXXXXX")
trap 'rm -f "$EXPORTS"' EXIT

fail() {
    echo "shared_exports: $*" >&2
    exit 1
}

mapfile -t LIBS < <(find "$BUILD" -maxdepth 1 -name 'libnimbtabs*.so.1' | sort)
[ ${#LIBS[@]} -ge 7 ] || fail "expected the shared libraries in $BUILD, found ${#LIBS[@]}"
[ -f "$BUILD/nimbtabs-sdl.so" ] || fail "the window module is not in $BUILD"

MODULES=("$BUILD/nimbtabs-sdl.so")
# The screen-reader module, where ATK was found to build it.
[ -f "$BUILD/nimbtabs-atk.so" ] && MODULES+=("$BUILD/nimbtabs-atk.so")

BAD=0
for Lib in "${LIBS[@]}" "${MODULES[@]}"; do
    # "ADDRESS TYPE NAME", demangled; the special names are stripped to what they belong to.
    nm -D --defined-only -C "$Lib" | cut -d' ' -f3- >"$EXPORTS"
    OUTSIDE=$(sed -E 's/^(typeinfo name for|typeinfo for|vtable for|VTT for|construction vtable for|non-virtual thunk to|virtual thunk to|covariant return thunk to|guard variable for) //' \
        "$EXPORTS" | grep -Ev '^nimb::|^nimb_[A-Za-z0-9_]+$' || true)
    printf '%-30s %5d exported\n' "$(basename "$Lib")" "$(wc -l <"$EXPORTS")"
    if [ -n "$OUTSIDE" ]; then
        echo "$OUTSIDE" | sed "s|^|  outside nimb: |" >&2
        BAD=1
    fi
done
[ "$BAD" = 0 ] || fail "a library exports symbols outside namespace nimb"
echo "shared_exports: every export is in namespace nimb"
