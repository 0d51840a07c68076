#!/bin/sh
# Installs what is missing, builds, and runs Halvenor. On a machine with no
# display it renders the window's picture to a PNG file instead and says
# where it is.
set -eu
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target halvenor halvenor-snapshot

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/release/app/halvenor
fi

picture=build/release/halvenor.png
build/release/app/halvenor-snapshot "$picture"
echo "No display here (DISPLAY and WAYLAND_DISPLAY are unset), so the window's"
echo "picture was rendered offscreen instead: $picture"
