#!/bin/sh
# Builds the RPM and has rpmlint check it (with packaging/rpmlint.toml, the
# settings a Fedora or openSUSE rpmlint has and Debian's lacks), then reads
# its header and file list: what it requires, where it puts each file, which
# it marks as documentation and licence, and its changelog. Needs no root:
# nothing is installed.
#   rpm_package_test.sh BUILD_DIR RPMLINT_CONFIG
set -eu
build=$1
config=$2

fail() {
    echo "$*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G RPM -B "$work" >/dev/null
rpm=$(ls "$work"/halvenor-*.rpm)
rpm -qip "$rpm"

# Errors and warnings fail, but one: rpmlint 2.4 takes every man page for
# a page of a program named after its section ("1"), so it warns that each
# program has none. The file list below checks the pages instead.
rpmlint -c "$config" "$rpm" >"$work/lint" 2>&1 || true
cat "$work/lint"
if grep -E '^[^ ]+: [EW]: ' "$work/lint" | grep -qv ': W: no-manual-page-for-binary '; then
    fail "rpmlint finds errors or warnings in the package (above)"
fi
grep -q ' 0 errors' "$work/lint" || fail "rpmlint did not finish its check"

# One packaged file a line: where Fedora keeps each, and none of Debian's
# own documents (the changelog is in the header, the licence in licenses/).
rpm -qp --qf '[%{FILENAMES}\n]' "$rpm" | grep -v '^/usr/lib/\.build-id' >"$work/files"
expected="/usr/bin/halvenor
/usr/bin/halvenor-snapshot
/usr/lib/halvenor
/usr/lib/halvenor/libhalvenor-sdl.so
/usr/lib/halvenor/libhalvenor-wayland.so
/usr/share/applications/org.example.halvenor.desktop
/usr/share/icons/hicolor/256x256/apps/halvenor.png
/usr/share/licenses/halvenor
/usr/share/licenses/halvenor/LICENSE
/usr/share/man/man1/halvenor-snapshot.1.gz
/usr/share/man/man1/halvenor.1.gz
/usr/share/metainfo/org.example.halvenor.metainfo.xml"
echo "$expected" | sort >"$work/expected"
sort "$work/files" | diff -u "$work/expected" - ||
    fail "the package does not hold the files where they belong (diff above: - missing, + extra)"
[ "$(rpm -qpL "$rpm")" = /usr/share/licenses/halvenor/LICENSE ] ||
    fail "the package does not mark LICENSE as its licence"
for program in halvenor halvenor-snapshot; do
    rpm -qpd "$rpm" | grep -qx "/usr/share/man/man1/$program.1.gz" ||
        fail "the package has no man page for $program marked as documentation"
done

# The tags a user and a software installer read.
tag() {
    rpm -qp --qf "%{$1}" "$rpm"
}
[ "$(tag NAME)" = halvenor ] || fail "the package is named \"$(tag NAME)\""
[ "$(tag LICENSE)" = MIT ] || fail "the package's licence is \"$(tag LICENSE)\""
case "$(tag URL)" in
    https://*) ;;
    *) fail "the package's URL is \"$(tag URL)\"" ;;
esac
[ -n "$(tag SUMMARY)" ] && [ "$(tag DESCRIPTION)" != "no package description available" ] ||
    fail "the package has no summary or no description"
[ "$(tag PREFIXES)" = "(none)" ] || fail "the package is relocatable: $(tag PREFIXES)"

# Requirements are read from the ELF files, the modules loaded with dlopen
# among them; the modules themselves provide nothing to other packages.
rpm -qpR "$rpm" >"$work/requires"
for library in 'libSDL2-2.0.so.0()' 'libwayland-client.so.0()' 'libX11.so.6()' 'libpng16.so.16()'; do
    grep -qF "$library" "$work/requires" || fail "the package does not require $library"
done
rpm -qp --recommends "$rpm" | grep -qx libdecor ||
    fail "the package does not recommend libdecor, for window decorations on Wayland"
if rpm -qp --provides "$rpm" | grep -q 'libhalvenor'; then
    fail "the package provides the program's own modules as libraries"
fi

# The changelog's latest entry is this version and release.
release="$(tag VERSION)-$(tag RELEASE)"
first=$(rpm -qp --changelog "$rpm" | sed -n '1p')
case "$first" in
    "* "*" - $release") ;;
    *) fail "the changelog's latest entry is \"$first\", the package is $release" ;;
esac
echo "RPM linted and its contents checked"
