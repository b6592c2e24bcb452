#!/usr/bin/env bash
# The game benchmark as the smallest machine runs it: two cores, llvmpipe with two threads.
#   bench/game/run.sh [BUILD_DIR] [FRAMES]
# Another benchmark on the same two cores disturbs the figures (the 99th percentile first): the run
# says how many were running when it started and when it ended.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
taskset -c 2-14 cmake --build "$build" --target game_bench >/dev/null
others() { pgrep -fc '^[^ ]*(game/game_bench|render/screen_frame_time|render/render_bench|engine_two_bench)( |$)' || true; }
before=$(others)
echo "tree: $(git rev-parse --short HEAD)$(git diff --quiet 2>/dev/null || echo ', with uncommitted changes')"
echo "machine: $(nproc) cores online ($(lscpu | sed -n 's/^Model name: *//p')), load $(cut -d" " -f1-3 /proc/loadavg), benchmark pinned to cores 0,1"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 \
  taskset -c 0,1 "$build/bench/game/game_bench" "${2:-240}"
echo "other benchmarks running: $before at the start, $(others) at the end; load at the end $(cut -d" " -f1-3 /proc/loadavg)"
