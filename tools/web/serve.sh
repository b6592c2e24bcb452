#!/usr/bin/env bash
# Builds the game's page (the C libraries from Debian's source packages once, then the `web` preset)
# and serves it on 127.0.0.1; prints the address to open. Any static web server can serve the folder.
#   tools/web/serve.sh [PORT]        (default 8000)
set -euo pipefail
cd "$(dirname "$0")/../.."
port="${1:-8000}"
jobs="${JOBS:-$(nproc)}"
JOBS="$jobs" bash tools/web/build-deps.sh >/dev/null
cmake --preset web >/dev/null
cmake --build --preset web -j"$jobs" >/dev/null
echo "The game is at http://127.0.0.1:$port/ (the page's folder: build/web/page); Ctrl+C stops serving"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/page
