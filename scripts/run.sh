#!/bin/sh
# Installs what building and running need (the package group `run` alone),
# builds the programs without the tests, and runs Halvenor. On a machine
# with no display it renders the window's picture to a PNG file instead and
# says where it is.
set -eu
cd "$(dirname "$0")/.."

scripts/deps.sh run
cmake --preset run
cmake --build --preset run -j "$(nproc)" --target halvenor halvenor-snapshot

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/run/app/halvenor
fi

picture=build/run/halvenor.png
build/run/app/halvenor-snapshot "$picture"
echo "No display here (DISPLAY and WAYLAND_DISPLAY are unset), so the window's"
echo "picture was rendered offscreen instead: $picture"
