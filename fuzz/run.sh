#!/usr/bin/env bash
# Runs every fuzz target over its seed corpus and then on generated inputs.
#
#   fuzz/run.sh BUILD_DIR [libFuzzer options...]
#
# The options go to each target in turn, for example -runs=20000 or -max_total_time=600.
# New inputs a run finds are kept in BUILD_DIR/corpus/<target>/, so a later run goes on from
# them; the committed seeds in fuzz/corpus/ are only read. A crash, hang, leak or sanitizer
# report stops the script with a failure and leaves the input that caused it in
# BUILD_DIR/findings/ and the target's whole output in BUILD_DIR/logs/.
# FUZZ_TARGETS="bmp ico" limits the run to those targets.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR [libFuzzer options...]}" && pwd)
shift

targets=${FUZZ_TARGETS:-$(cd "$here/corpus" && echo *)}
mkdir -p "$build/findings" "$build/logs"
for target in $targets; do
    program="$build/fuzz_$target"
    [ -x "$program" ] || { echo "fuzz/run.sh: $program is not built" >&2; exit 1; }
    work="$build/corpus/$target"
    log="$build/logs/$target.log"
    mkdir -p "$work"
    options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$build/findings/$target-"
             -print_final_stats=1)
    [ -f "$here/$target.dict" ] && options+=(-dict="$here/$target.dict")
    echo "== fuzz_$target $*"
    status=0
    "$program" "${options[@]}" "$@" "$work" "$here/corpus/$target" >"$log" 2>&1 || status=$?
    grep -E '^(Done |stat::number_of_executed_units|SUMMARY)|check failed|runtime error' "$log" || true
    if [ "$status" -ne 0 ]; then
        echo "fuzz_$target failed (exit $status); input in $build/findings/, output in $log" >&2
        exit 1
    fi
done
