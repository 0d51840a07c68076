#!/bin/sh
# Builds Halvenor for the web and serves it on this machine: installs what
# is missing (scripts/deps.sh web), builds the web preset, prints the address
# and serves build/web/site/ on 127.0.0.1 until Ctrl-C.
# usage: scripts/web.sh [PORT]    (8250 unless given)
set -eu
cd "$(dirname "$0")/.."
port=${1:-8250}

scripts/deps.sh web
cmake --preset web
cmake --build --preset web -j "$(nproc)"

echo "Halvenor on the web: http://127.0.0.1:$port/halvenor.html (Ctrl-C stops the server)"
echo "Without a server: open build/web/app/halvenor.html from disk."
exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
