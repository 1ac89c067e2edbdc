#!/usr/bin/env bash
# The README's pictures (docs/images) still show what the programs draw: scripts/make-pictures.sh
# makes them again from this build, and every picture must match its committed copy pixel for
# pixel (decoded pixels, not PNG bytes). Fails naming each picture that changed, appeared or went
# missing, and how to make them again. Usage: readme_pictures.sh BUILD_DIR SOURCE_DIR
set -u
BUILD=$(realpath "$1")
SRC=$(realpath "$2")
if ! command -v compare >/dev/null 2>&1 || ! command -v identify >/dev/null 2>&1; then
    echo "ImageMagick's compare and identify are missing (scripts/install-deps.sh test): skipped"
    exit 77
fi

# The pictures of this run stay in the build tree, to be looked at when one differs.
made=$BUILD/readme-pictures
rm -rf "$made"
if ! "$SRC/scripts/make-pictures.sh" "$BUILD" "$made"; then
    echo "FAILED: scripts/make-pictures.sh could not make the pictures"
    exit 1
fi

failures=0
fail() {
    echo "FAILED: $1"
    failures=$((failures + 1))
}
for new in "$made"/*.png; do
    name=$(basename "$new")
    old=$SRC/docs/images/$name
    if [ ! -f "$old" ]; then
        fail "docs/images/$name is not committed, but the programs make it"
        continue
    fi
    old_size=$(identify -format '%wx%h' "$old")
    new_size=$(identify -format '%wx%h' "$new")
    if [ "$old_size" != "$new_size" ]; then
        fail "docs/images/$name is $old_size, the programs now draw it $new_size"
        continue
    fi
    # The number of pixels whose colour differs at all (-metric AE without -fuzz).
    differ=$(compare -metric AE "$old" "$new" null: 2>&1)
    if [ "$differ" = 0 ]; then
        echo "ok: docs/images/$name"
    else
        fail "docs/images/$name no longer matches what the programs draw ($differ differing pixels; this run's picture: $new)"
    fi
done
for old in "$SRC"/docs/images/*.png; do
    [ -f "$made/$(basename "$old")" ] || fail "docs/images/$(basename "$old") is committed, but no program makes it"
done

if [ "$failures" -gt 0 ]; then
    echo "$failures pictures differ. If the change is meant, make them again and commit them:"
    echo "    scripts/make-pictures.sh build docs/images"
    exit 1
fi
echo "all pictures match"
