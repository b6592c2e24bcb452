#!/usr/bin/env bash
# The studio's undo as the smallest machine runs it: two cores, llvmpipe with two threads.
#   bench/undo/run.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
taskset -c 2-14 cmake --build "$build" --target undo_bench >/dev/null
echo "tree: $(git rev-parse --short HEAD)$(git diff --quiet 2>/dev/null || echo ', with uncommitted changes')"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 \
  taskset -c "${BENCH_CORES:-0,1}" "$build/bench/undo/undo_bench"
