#!/usr/bin/env bash
# Builds the demo and runs it: in a window when a display is available, otherwise headless,
# writing a screenshot of the window.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh run
# Only the demo: the tests and benchmarks need tools that ./test.sh installs.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMB_BUILD_TESTS=OFF \
    -DNIMB_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target nimbtabs-demo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/nimbtabs-demo
fi
shot="$PWD/build/nimbtabs-demo.png"
build/nimbtabs-demo --screenshot "$shot"
echo "No display: wrote a screenshot of the demo window to $shot"
