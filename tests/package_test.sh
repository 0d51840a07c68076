#!/bin/sh
# Builds the .deb, installs it, checks what it put where, runs the installed
# program on the test display, and removes the package again.
#   package_test.sh BUILD_DIR PROGRAM_TESTS
# Needs root (as CI runs); skipped otherwise, and skipped where halvenor is
# already installed so that a developer's own install is left alone.
set -eu
build=$1
program_tests=$2

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing a package needs root"
    exit 77
fi
if dpkg-query -W -f='${Status}' halvenor 2>/dev/null | grep -q "ok installed"; then
    echo "skipped: halvenor is already installed on this machine"
    exit 77
fi

work=$(mktemp -d)
cleanup() {
    dpkg -r halvenor >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
deb=$(ls "$work"/halvenor_*.deb)
dpkg-deb -f "$deb" Depends
dpkg -i "$deb" >/dev/null

installed="/usr/bin/halvenor /usr/bin/halvenor-snapshot
/usr/share/applications/halvenor.desktop
/usr/share/icons/hicolor/256x256/apps/halvenor.png"
for file in $installed; do
    if [ ! -f "$file" ]; then
        echo "the package did not install $file" >&2
        exit 1
    fi
done
desktop-file-validate /usr/share/applications/halvenor.desktop

HALVENOR_PROGRAM_UNDER_TEST=/usr/bin/halvenor "$program_tests" \
    --gtest_filter='ProgramTest.Opens*:ProgramTest.Shows*:ProgramTest.Escape*'

dpkg -r halvenor >/dev/null
for file in $installed; do
    if [ -e "$file" ]; then
        echo "removing the package left $file behind" >&2
        exit 1
    fi
done
echo "package installed, ran and removed cleanly"
