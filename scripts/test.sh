#!/bin/sh
# Installs what is missing, checks the formatting and lints the JavaScript,
# cross-builds the Windows programs and their packages and the Arm programs
# (arm64 and armhf), builds the web pages and their ZIP, then
# builds and runs every test: once in the release build (after clang-tidy on
# the program's code; it runs the Windows programs under Wine and the web
# pages in the browsers too) and once under AddressSanitizer and
# UndefinedBehaviorSanitizer. The release build's tests also run the Arm
# programs under qemu (label arm) and lint their .debs.
set -eu
cd "$(dirname "$0")/.."

scripts/deps.sh run test web arm

echo "== formatting"
sources=$(find app render toolkit webgl snapshot tests bench -name '*.cpp' -o -name '*.h' 2>/dev/null || true)
# shellcheck disable=SC2086
clang-format --dry-run --Werror $sources

# The JavaScript: the page's libraries, the web suite and the benchmark, by
# prettier (the repo's .prettierrc.json) and eslint (tests/web's config),
# both pinned in tests/web's lock file.
echo "== JavaScript"
node_bin=tests/web/node_modules/.bin
"$node_bin/prettier" --check --no-error-on-unmatched-pattern \
    'toolkit/web/**/*.js' 'webgl/**/*.js' 'tests/web/*.mjs' 'bench/*.mjs' 'cmake/*.mjs'
"$node_bin/eslint" --config tests/web/eslint.config.mjs --no-error-on-unmatched-pattern \
    toolkit/web webgl tests/web 'bench/*.mjs' 'cmake/*.mjs'

jobs=$(nproc)
for preset in windows-i686 windows-x86_64; do
    echo "== $preset build"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    cmake --build --preset "$preset" --target package
done

for preset in linux-arm64 linux-armhf; do
    echo "== $preset build"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
done

echo "== web build"
cmake --preset web
cmake --build --preset web -j "$jobs"
cmake --build --preset web --target package

for preset in release sanitize; do
    echo "== $preset build"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    if [ "$preset" = release ]; then
        # The program's own code (what ships), from the release build's
        # compile commands: the Linux files (run-clang-tidy comes with
        # Debian's clang-tidy). The generated protocol code and the tests'
        # and benchmarks' helpers are not held to it.
        echo "== clang-tidy"
        run-clang-tidy -p build/release -quiet -j "$jobs" \
            "^$PWD/(app|render|toolkit|snapshot|webgl)/"
    fi
    ctest --preset "$preset" -j "$jobs"
done
