#!/usr/bin/env bash
# Builds everything and runs every test twice: a plain optimised build in build/, then a build
# with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc)
run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== optimised build (build/)"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== sanitizer build (build-asan/)"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DNIMB_SANITIZE=ON
