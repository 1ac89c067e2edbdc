#!/usr/bin/env bash
# Checks the C++ sources' formatting, then builds everything and runs every test twice: a plain
# optimised build in build/, then a build with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-asan/. Each build also makes the reference (build/docs/html), which fails on any
# Doxygen warning. Between the two, the libraries built shared in build-shared/, with the checks
# of what they export and the out-of-tree consumers against them. Then builds the fuzz targets
# with clang in build-fuzz/ and runs each one briefly.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh test

# Formatting is mechanical (.clang-format at the root); a file that clang-format would change
# fails the run before anything is built.
echo "== formatting (clang-format-14)"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror
else
    find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
        xargs -0 clang-format-14 --dry-run -Werror
fi

jobs=$(nproc)
run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== optimised build (build/)"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMB_BUILD_TESTS=ON -DNIMB_BUILD_BENCHMARKS=ON
# The unit tests and benchmarks need the static libraries (they reach past the public API),
# and the long end-to-end sessions have already driven the same programs in build/: here run
# the rest, the consumers built out of tree against an installed shared tree among them.
echo "== shared libraries (build-shared/)"
cmake -S . -B build-shared -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON \
    -DNIMB_BUILD_TESTS=OFF -DNIMB_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-shared -j "$jobs"
ctest --test-dir build-shared --output-on-failure -j "$jobs" -E '^(e2e_|memcheck_)'
echo "== sanitizer build (build-asan/)"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DNIMB_SANITIZE=ON -DNIMB_BUILD_TESTS=ON \
    -DNIMB_BUILD_BENCHMARKS=ON

# Each fuzz target over its seed corpus and then briefly on generated inputs; see the README
# for longer runs.
echo "== fuzz targets (build-fuzz/)"
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    >/dev/null
cmake --build build-fuzz -j "$jobs"
./fuzz/run.sh build-fuzz -runs=20000 -max_total_time=20
