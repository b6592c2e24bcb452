#!/usr/bin/env bash
# The page's benchmark on the two-core protocol: Chromium pinned to cores 13 and 14, its WebGL drawn
# by llvmpipe with two threads (BENCH_WEB_RASTERISER=swiftshader: by SwiftShader, as in the tests),
# beside the native game_bench on the same two cores and the same llvmpipe for the frame times side
# by side. Another benchmark on those cores disturbs the figures: the run says if one ran.
#   bench/web/run.sh [NATIVE_BUILD_DIR] [FRAMES]     (the page: build/web/page)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
frames=${2:-240}
cores=${BENCH_CORES:-13,14}
# Benchmarks by their programs' names (cut to 15 characters), not by command lines, which a build of
# them matches too; another page benchmark by its script.
others() {
  { ps -eo comm= | grep -xE 'game_bench|render_bench|screen_frame_ti|undo_bench|memory_bench|first_frame_and'
    pgrep -f 'node .*bench/web/bench[.]mjs'; } | wc -l
}
echo "tree: $(git rev-parse --short HEAD)$(git diff --quiet 2>/dev/null || echo ', with uncommitted changes')"
echo "machine: $(nproc) cores online, load $(cut -d" " -f1-3 /proc/loadavg), pinned to cores $cores; other benchmarks at the start: $(others)"
echo "--- the page in Chromium $(chromium --version 2>/dev/null | awk '{print $2}')"
LP_NUM_THREADS=2 taskset -c "$cores" node bench/web/bench.mjs "$frames"
if [ -x "$build/bench/game/game_bench" ]; then
  echo "--- native ($build/bench/game/game_bench)"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 \
    taskset -c "$cores" "$build/bench/game/game_bench" "$frames" 2>/dev/null | grep -E "start-up|first frame|main screen|patient selection|first view|zoomed room, kit|second room|studio  |^studio|moment"
fi
echo "other benchmarks at the end: $(others); load $(cut -d" " -f1-3 /proc/loadavg)"
