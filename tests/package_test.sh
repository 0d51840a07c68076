#!/bin/sh
# Builds the .deb and has lintian check it, installs it, checks what it put
# where and that its man pages render cleanly, runs the installed program on
# the test display, and removes the package again.
#   package_test.sh BUILD_DIR PROGRAM_TESTS PROGRAM_SESSIONS_TESTS
# Needs root (as CI runs); skipped otherwise, and skipped where halvenor is
# already installed so that a developer's own install is left alone.
set -eu
build=$1
program_tests=$2
program_sessions_tests=$3

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing a package needs root"
    exit 77
fi
if dpkg-query -W -f='${Status}' halvenor 2>/dev/null | grep -q "ok installed"; then
    echo "skipped: halvenor is already installed on this machine"
    exit 77
fi

fail() {
    echo "$*" >&2
    exit 1
}

work=$(mktemp -d)
cleanup() {
    dpkg -r halvenor >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
deb=$(ls "$work"/halvenor_*.deb)
dpkg-deb -f "$deb" Version Depends Recommends

# Errors and warnings fail. Info and pedantic tags are printed for whoever
# reads the log but pass: they are advice, and those left ask for hardening
# flags that would change the program itself, and for the compiler's
# version note (.comment) to go too, which CMake's strip keeps.
lintian --allow-root --fail-on error,warning --display-info --pedantic "$deb" ||
    fail "lintian finds errors or warnings in the package (tags above)"

# Depends is read from the links of the installed ELF files, and SDL may sit
# in a module that the program loads with dlopen: it must still be listed.
case "$(dpkg-deb -f "$deb" Depends)" in
    *libsdl2-2.0-0*) ;;
    *) fail "the package does not depend on libsdl2-2.0-0" ;;
esac
case "$(dpkg-deb -f "$deb" Recommends)" in
    *libdecor-0-plugin-1-cairo*) ;;
    *) fail "the package does not recommend libdecor-0-plugin-1-cairo" ;;
esac
# Only the packaged copies are stripped.
file "$build/app/halvenor" | grep -q "not stripped" ||
    fail "the build tree's halvenor has lost its symbols"

dpkg -i "$deb" >/dev/null

# One installed file a line.
installed="/usr/bin/halvenor
/usr/bin/halvenor-snapshot
/usr/lib/halvenor/libhalvenor-sdl.so
/usr/lib/halvenor/libhalvenor-wayland.so
/usr/share/applications/org.example.halvenor.desktop
/usr/share/metainfo/org.example.halvenor.metainfo.xml
/usr/share/icons/hicolor/256x256/apps/halvenor.png
/usr/share/man/man1/halvenor.1.gz
/usr/share/man/man1/halvenor-snapshot.1.gz
/usr/share/doc/halvenor/copyright
/usr/share/doc/halvenor/changelog.gz"
for file in $installed; do
    if [ ! -f "$file" ]; then
        fail "the package did not install $file"
    fi
done
desktop-file-validate /usr/share/applications/org.example.halvenor.desktop
# Software centres find the program by its installed metainfo file.
appstreamcli validate --no-net /usr/share/metainfo/org.example.halvenor.metainfo.xml >/dev/null ||
    fail "appstreamcli does not accept the installed metainfo file"

version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(zcat /usr/share/doc/halvenor/changelog.gz |
    sed -n '1s/^halvenor (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's latest entry is for \"$changelog_version\", the package is $version"

# A full terminal and half of one; groff's warnings go to standard error.
for page in halvenor halvenor-snapshot; do
    for width in 80 60; do
        MANWIDTH=$width man --warnings -l "/usr/share/man/man1/$page.1.gz" \
            >"$work/page" 2>"$work/warnings"
        if [ -s "$work/warnings" ]; then
            cat "$work/warnings" >&2
            fail "man warns about $page(1) at $width columns"
        fi
        grep -q "EXIT STATUS" "$work/page" || fail "man shows no $page(1) page"
    done
done

HALVENOR_PROGRAM_UNDER_TEST=/usr/bin/halvenor "$program_tests" \
    --gtest_filter='ProgramTest.Opens*:ProgramTest.Shows*'
HALVENOR_PROGRAM_UNDER_TEST=/usr/bin/halvenor "$program_sessions_tests" \
    --gtest_filter='Escape/*/X11_*'

# The installed program finds its Wayland module: the module itself (not the
# program) answers that this Wayland display cannot be reached.
said=$(env -u DISPLAY HALVENOR_DISPLAY=wayland WAYLAND_DISPLAY=halvenor-package-test-none \
    XDG_RUNTIME_DIR="$work" /usr/bin/halvenor 2>&1 || true)
case "$said" in
    *"cannot connect to WAYLAND_DISPLAY=halvenor-package-test-none"*) ;;
    *) fail "the installed program did not load its Wayland module: $said" ;;
esac

dpkg -r halvenor >/dev/null
for file in $installed; do
    if [ -e "$file" ]; then
        fail "removing the package left $file behind"
    fi
done
echo "package linted, installed, ran and removed cleanly"
