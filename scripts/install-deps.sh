#!/usr/bin/env bash
# Installs, with apt, the Debian packages a task needs, skipping those already present. Works
# as root or through sudo.
#
#   scripts/install-deps.sh run    what building and running the demo need (./run.sh)
#   scripts/install-deps.sh test   that, and every tool the tests use (./test.sh); the default
#   scripts/install-deps.sh SET --list   prints the packages of SET and installs nothing
set -euo pipefail

# Building the library and the demo (make too: a program built against the installed library
# with CMake's default generator, as the README shows, needs it), and the fonts the demo's form
# is drawn in; ATK and its AT-SPI bridge for the screen-reader module (nimbtabs-atk.so). The SDL backend presents through
# Xlib's shared-memory extension, whose headers come with libxext-dev.
run_packages=(
    g++ make cmake ninja-build pkg-config
    libsdl2-dev libx11-dev libxext-dev libcairo2-dev libpango1.0-dev libfontconfig-dev zlib1g-dev fonts-open-sans fonts-wine
    libatk1.0-dev libatk-bridge2.0-dev
)
# The tests, benchmarks and checks: GoogleTest and Google Benchmark, a private X server with a
# small window manager and the tools that drive and inspect it, valgrind, clang for the fuzz
# targets and formatting, Qt 6 with Designer's development files (the Qt widget and its Designer
# plugin), Doxygen for the reference (the docs target), and the accessibility
# bus with the client library screen readers use (through the system Python) for the checker.
# GTK 4 for the GTK widget, weston for its Wayland runs (a headless compositor) and libadwaita
# for its benchmark beside AdwTabBar.
test_packages=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool imagemagick x11-utils openbox wmctrl
    valgrind clang-14 libclang-rt-14-dev clang-format-14
    qt6-base-dev qt6-tools-dev libqt6opengl6-dev doxygen
    at-spi2-core dbus python3-gi gir1.2-atspi-2.0
    libgtk-4-dev weston libadwaita-1-dev
)

case "${1:-test}" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [run|test] [--list]" >&2
    exit 2
    ;;
esac
if [ "${2:-}" = --list ]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
