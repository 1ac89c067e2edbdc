#!/usr/bin/env bash
# ./run.sh installs only what building and running the demo need: its package set holds no test
# tool, and the build configures without GoogleTest and Google Benchmark when it leaves the
# tests and benchmarks out. Usage: deps_split.sh SOURCE_DIR
set -u
SRC=$(realpath "$1")
failures=0
check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

run_set=$("$SRC/scripts/install-deps.sh" run --list)
test_set=$("$SRC/scripts/install-deps.sh" test --list)
for p in googletest libgtest-dev libbenchmark-dev xvfb xdotool imagemagick openbox wmctrl \
    valgrind clang-14 doxygen; do
    check "the run set leaves out $p" eval '! printf "%s\n" "$run_set" | grep -qx "$p"'
    check "the test set holds $p" eval 'printf "%s\n" "$test_set" | grep -qx "$p"'
done
for p in g++ cmake libsdl2-dev libpango1.0-dev fonts-open-sans fonts-wine; do
    check "the run set holds $p" eval 'printf "%s\n" "$run_set" | grep -qx "$p"'
done
"$SRC/scripts/install-deps.sh" neither --list >/dev/null 2>&1
check "an unknown set is refused" test $? = 2

dir=$(mktemp -d)
cmake -S "$SRC" -B "$dir" -G Ninja -DNIMB_BUILD_TESTS=OFF -DNIMB_BUILD_BENCHMARKS=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    >"$dir/configure.log" 2>&1
code=$?
check "the demo's build configures without GoogleTest and Google Benchmark (status $code)" \
    test "$code" = 0
[ "$code" = 0 ] || tail -20 "$dir/configure.log"
rm -rf "$dir"

echo "$failures failed"
[ "$failures" -eq 0 ]
