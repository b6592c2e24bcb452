#!/usr/bin/env bash
# Resident memory over a full playthrough, as the smallest machine runs the game: two cores, llvmpipe
# with two threads, 768 × 1024 headless.
#   bench/memory/run.sh [BUILD_DIR] [SCRIPT]   (SCRIPT: tests/playthrough/first_visit_patient1.txt)
#   BENCH_CORES: the two cores it runs on (default 0,1)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
cores=${BENCH_CORES:-0,1}
script=$(realpath "${2:-tests/playthrough/first_visit_patient1.txt}")
cmake --build "$build" --target memory_bench >/dev/null
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 \
  taskset -c "$cores" "$build/bench/memory/memory_bench" "$script"
