#!/usr/bin/env bash
# The render benchmark as the smallest machine runs it: two cores, llvmpipe with two threads.
#   bench/render/run.sh [BUILD_DIR] [SPRITES[,SPRITES...]] [FRAMES]   (default 300,1000,2000,5000 and 200)
#   BENCH_CORES: the two cores it runs on (default 0,1)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
cores=${BENCH_CORES:-0,1}
cmake --build "$build" --target render_bench >/dev/null
echo "machine: $(nproc) cores online, benchmark pinned to cores $cores"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 \
  taskset -c "$cores" "$build/bench/render/render_bench" "${2:-300,1000,2000,5000}" "${3:-200}"
