#!/usr/bin/env bash
# Each game screen's frame cost as the smallest machine runs it: two cores, llvmpipe with two threads.
#   bench/render/run_screens.sh [BUILD_DIR] [FRAMES]
#   BENCH_CORES: the two cores it runs on (default 0,1)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build/default}")
cores=${BENCH_CORES:-0,1}
cmake --build "$build" --target screen_frame_time >/dev/null
echo "machine: $(nproc) cores online, load $(cut -d' ' -f1-3 /proc/loadavg), benchmark pinned to cores $cores"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 \
  taskset -c "$cores" "$build/bench/render/screen_frame_time" "${2:-180}"
