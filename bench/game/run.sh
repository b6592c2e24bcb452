#!/usr/bin/env bash
# The game benchmark as the smallest machine runs it: two cores, llvmpipe with two threads.
#   bench/game/run.sh [BUILD_DIR] [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
taskset -c 2-14 cmake --build "$build" --target game_bench >/dev/null
echo "machine: $(nproc) cores online ($(lscpu | sed -n 's/^Model name: *//p')), load $(cut -d" " -f1-3 /proc/loadavg), benchmark pinned to cores 0,1"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 \
  taskset -c 0,1 "$build/bench/game/game_bench" "${2:-240}"
