#!/usr/bin/env bash
# The render benchmark as the smallest machine runs it: two cores, llvmpipe with two threads.
#   bench/render/run.sh [BUILD_DIR] [SPRITES] [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
cmake --build "$build" --target render_bench >/dev/null
echo "machine: $(nproc) cores online, benchmark pinned to cores 0,1"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 \
  taskset -c 0,1 "$build/bench/render/render_bench" "${2:-2000}" "${3:-300}"
