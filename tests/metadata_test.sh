#!/bin/sh
# Installs the build into a scratch tree and has the validators of
# freedesktop.org's formats check what software centres and menus read: the
# desktop entry (desktop-file-validate) and the AppStream metainfo file, alone
# and against the tree it is installed in (its launchable desktop entry
# must be there). Any message fails, hints and pedantic ones too. Offline:
# the home page and the screenshot are not fetched.
#   metadata_test.sh BUILD_DIR APP_ID
set -eu
build=$1
id=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR="$work/tree" cmake --install "$build" --prefix /usr >/dev/null
share="$work/tree/usr/share"

fail() {
    echo "$*" >&2
    exit 1
}

desktop="$share/applications/$id.desktop"
[ -f "$desktop" ] || fail "the install put no desktop entry $id.desktop"
desktop-file-validate "$desktop" >"$work/said" 2>&1 || true
if [ -s "$work/said" ]; then
    cat "$work/said" >&2
    fail "desktop-file-validate finds fault with $id.desktop"
fi

metainfo="$share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "the install put no metainfo file $id.metainfo.xml"
appstreamcli validate-tree --pedantic --strict --no-net --explain "$work/tree" >"$work/said" 2>&1 ||
    { cat "$work/said" >&2; fail "appstreamcli finds fault with $id.metainfo.xml or its tree"; }
# --strict lets pedantic hints pass: here they fail too.
if grep -q '^ *[EWIP]: ' "$work/said"; then
    cat "$work/said" >&2
    fail "appstreamcli has pedantic hints about $id.metainfo.xml"
fi
echo "desktop entry and metainfo validated"
