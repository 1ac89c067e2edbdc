#!/usr/bin/env bash
# Installs, with apt, every Debian package that building, running and testing need, skipping
# those already present. Works as root or through sudo.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    libsdl2-dev libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-open-sans
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool imagemagick x11-utils
    valgrind clang-14 libclang-rt-14-dev clang-format-14
    qt6-base-dev
)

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
