#!/bin/sh
# Builds a cross build's .deb and has lintian check it: named and labelled
# for the target's architecture, never the build machine's, with the
# target's binaries in it, stripped, and its dependencies read from them.
# Nothing is installed.
#   cross_package_test.sh BUILD_DIR ARCHITECTURE
set -eu
build=$1
arch=$2

fail() {
    echo "$*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
ls "$work"/*.deb
deb=$(ls "$work"/halvenor_*_"$arch".deb) || fail "cpack made no halvenor_*_$arch.deb"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] ||
    fail "the package says Architecture: $(dpkg-deb -f "$deb" Architecture)"
dpkg-deb -f "$deb" Version Depends

# Each ELF file is the target's (the package's own architecture, as dpkg's
# shlibs reading saw it) and stripped.
dpkg-deb -x "$deb" "$work/tree"
case "$arch" in
    arm64) machine="ARM aarch64" ;;
    armhf) machine="ARM, EABI5" ;;
    *) fail "no machine type known for $arch" ;;
esac
for file in usr/bin/halvenor usr/bin/halvenor-snapshot usr/lib/halvenor/libhalvenor-sdl.so \
    usr/lib/halvenor/libhalvenor-wayland.so; do
    said=$(file -b "$work/tree/$file")
    case "$said" in
        *"$machine"*", stripped"*) ;;
        *) fail "$file is not a stripped $arch binary: $said" ;;
    esac
done
case "$(dpkg-deb -f "$deb" Depends)" in
    *libsdl2-2.0-0*) ;;
    *) fail "the package does not depend on libsdl2-2.0-0" ;;
esac

# As for the build machine's package: errors and warnings fail.
lintian --allow-root --fail-on error,warning --pedantic "$deb" ||
    fail "lintian finds errors or warnings in the $arch package (tags above)"
echo "$arch package linted"
