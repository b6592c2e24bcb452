#!/usr/bin/env bash
# The game benchmark as the smallest machine runs it: two cores, llvmpipe with two threads.
#   bench/game/run.sh [BUILD_DIR] [FRAMES] [game_bench's flags: --draws, --costs, --changed, --slow,
#   --timeline, --midway]
#   BENCH_CORES: the two cores it runs on (default 0,1)
# Another benchmark on the same two cores disturbs the figures (the 99th percentile first): the run
# looks every second and says for how long one was running beside it.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
cores=${BENCH_CORES:-0,1}
taskset -c 2-14 cmake --build "$build" --target game_bench >/dev/null
benchmarks='^[^ ]*(game/game_bench|render/screen_frame_time|render/render_bench|first_frame_and_flush_bench)( |$)'
mine=none
others() { pgrep -f "$benchmarks" | grep -cvx "$mine" || true; }
echo "tree: $(git rev-parse --short HEAD)$(git diff --quiet 2>/dev/null || echo ', with uncommitted changes')"
echo "machine: $(nproc) cores online ($(lscpu | sed -n 's/^Model name: *//p')), load $(cut -d" " -f1-3 /proc/loadavg), benchmark pinned to cores $cores"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 \
  taskset -c "$cores" "$build/bench/game/game_bench" "${2:-240}" "${@:3}" &
mine=$!
seconds=0 shared=0
while kill -0 "$mine" 2>/dev/null; do
  [ "$(others)" -gt 0 ] && shared=$((shared + 1))
  seconds=$((seconds + 1))
  sleep 1
done
wait "$mine"
echo "other benchmarks ran beside it for ${shared} of ${seconds} s; load at the end $(cut -d" " -f1-3 /proc/loadavg)"
