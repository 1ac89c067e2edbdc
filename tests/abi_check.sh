#!/usr/bin/env bash
# The strip library's binary interface: the sizes of the published classes and the symbols
# libnimbtabs.so.1 exports, against the lists committed in tests/abi/. A program built against
# one release runs against the next with the same soname only while both stay as they are, so a
# change to either is a deliberate act: after one, run this script with --update and commit the
# lists with the change (and bump the soname where the change breaks programs built before it).
#
#   tests/abi_check.sh [--update] BUILD_DIR
set -euo pipefail
UPDATE=0
if [ "${1:-}" = --update ]; then
    UPDATE=1
    shift
fi
BUILD=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
LISTS=$HERE/abi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/nimbtabs-abi.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "abi_check: $*" >&2
    exit 1
}

LIB=$BUILD/libnimbtabs.so.1
[ -f "$LIB" ] || fail "no $LIB: build with -DBUILD_SHARED_LIBS=ON"
[ -x "$BUILD/nimbtabs_abi_sizes" ] || fail "no $BUILD/nimbtabs_abi_sizes"

# Every defined dynamic symbol, demangled, without its address and type.
nm -D --defined-only -C "$LIB" | cut -d' ' -f3- | LC_ALL=C sort -u >"$WORK/symbols"
"$BUILD/nimbtabs_abi_sizes" >"$WORK/sizes"

if [ "$UPDATE" = 1 ]; then
    mkdir -p "$LISTS"
    cp "$WORK/symbols" "$LISTS/libnimbtabs.symbols"
    cp "$WORK/sizes" "$LISTS/sizes.txt"
    echo "abi_check: lists written to $LISTS"
    exit 0
fi

BAD=0
for Pair in "sizes:sizes.txt" "symbols:libnimbtabs.symbols"; do
    Now=$WORK/${Pair%%:*}
    Committed=$LISTS/${Pair#*:}
    if ! diff -u "$Committed" "$Now" >"$WORK/diff"; then
        echo "abi_check: $(basename "$Committed") differs from the committed list:" >&2
        cat "$WORK/diff" >&2
        BAD=1
    fi
done
[ "$BAD" = 0 ] || fail "the binary interface changed; if that is meant, run tests/abi_check.sh --update $1 and commit tests/abi/"
echo "abi_check: $(wc -l <"$WORK/symbols") exported symbols and $(wc -l <"$WORK/sizes") class sizes as committed"
