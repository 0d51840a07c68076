#!/bin/sh
# Installs the Debian packages of the groups named (scripts/packages-GROUP.txt:
# `run` builds and runs the program, `test` adds what the tests, benchmarks,
# packages and Windows builds need, with the web tests' Node packages, `web`
# builds and serves the web pages, with the closure compiler's, `arm`
# cross-builds for arm64 and armhf and runs the results under emulation)
# that are not installed yet; with no group named, all four. Uses sudo when
# not run as root; does nothing when all are there, so it is cheap to call
# before every build.
#   deps.sh [run] [test] [web] [arm]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- run test web arm
wanted=""
for group in "$@"; do
    list=$here/packages-$group.txt
    if [ ! -f "$list" ]; then
        echo "deps.sh: no package group \"$group\" (there are run, test, web and arm)" >&2
        exit 2
    fi
    wanted="$wanted $(sed -e 's/#.*//' "$list" | tr -s ' \t' '\n' | grep -v '^$')"
done

missing=""
for package in $wanted; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case "$status" in
        *" installed") ;;
        *) missing="$missing $package" ;;
    esac
done

install_debian_packages() {
    [ -z "$missing" ] && return 0

    if [ "$(id -u)" -eq 0 ]; then
        sudo=""
    elif command -v sudo >/dev/null 2>&1; then
        sudo="sudo"
    else
        echo "deps.sh: missing packages:$missing; run this script as root or install sudo" >&2
        return 1
    fi

    # Packages named NAME:ARCH come from another of Debian's architectures
    # (i386 for wine32 and its 32-bit libraries; arm64 and armhf for the Arm
    # builds), which a bare amd64 system lacks.
    native=$(dpkg --print-architecture)
    twins=""
    for package in $missing; do
        case "$package" in
            *:*) ;;
            *) continue ;;
        esac
        arch=${package#*:}
        if [ "$arch" != "$native" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
            echo "deps.sh: adding Debian's $arch architecture"
            $sudo dpkg --add-architecture "$arch"
        fi
        # A library installed for both architectures must be at the same
        # version in both: naming the machine's own copy too lets apt bring
        # it up to the other's (a security update) rather than refuse.
        name=${package%%:*}
        case "$twins $(dpkg-query -W -f='${Status}' "$name:$native" 2>/dev/null || true)" in
            *" $name:$native "*) ;;
            *" installed") twins="$twins $name:$native" ;;
        esac
    done

    echo "deps.sh: installing$missing"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        -o DPkg::Lock::Timeout=900 $missing $twins
}
install_debian_packages

# Node packages, each pinned by its lock file and installed again only when
# the lock file is newer than what npm last installed: with the web group,
# the closure compiler the web build runs (cmake/closure: its native
# linux-x64 build, no Java needed there); with the test group, the web tests'
# (tests/web: puppeteer-core, pngjs, prettier and eslint; puppeteer-core
# never downloads a browser, the tests use Debian's).
node_packages=""
case " $* " in *" web "*) node_packages="$here/../cmake/closure" ;; esac
case " $* " in *" test "*) node_packages="$node_packages $here/../tests/web" ;; esac
[ -n "$node_packages" ] || exit 0
# Debian's nodejs comes without npm; other builds of node bring their own,
# which Debian's npm would clash with.
if ! command -v npm >/dev/null 2>&1; then
    missing=" npm"
    install_debian_packages
fi
for dir in $node_packages; do
    if [ ! -f "$dir/node_modules/.package-lock.json" ] ||
        [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
        echo "deps.sh: installing the Node packages of $(basename "$dir") (npm ci)"
        (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
    fi
done
