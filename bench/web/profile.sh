#!/usr/bin/env bash
# Where one screen's frame goes in the page: perf samples the two pinned cores while the page steps the
# screen's frames (each waited for, as bench/web/run.sh times them) and splits the samples by thread:
# llvmpipe's rasterisers, the GPU process's main thread (the WebGL calls decoded and passed through
# ANGLE to Mesa) and its other threads, the page's main thread (wasm and JavaScript) and its other
# threads (messages between the processes), the rest of the browser, and the cores standing idle. Each
# line gives the share of the samples and the processor time it takes a frame. (A native frame has no
# such split: it is llvmpipe's rasterisers and the game's one thread.) Needs perf (Debian's linux-perf)
# and root.
#   bench/web/profile.sh [MOMENT] [SECONDS]       (MOMENT as bench/web/run.sh names it: "main screen")
set -euo pipefail
cd "$(dirname "$0")/../.."
moment=${1:-main screen}
seconds=${2:-8}
cores=${BENCH_CORES:-13,14}
ncores=$(awk -F, '{print NF}' <<<"$cores")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
command -v perf >/dev/null || { echo "profile: perf is not installed (apt-get install linux-perf)" >&2; exit 1; }

# Samples of the pinned cores for $1 seconds into $2, with each thread's process ($2.threads).
sample() {
  ps -eLo tid=,pid=,args= >"$2.threads"
  perf record -q -o "$2" -C "$cores" -F 999 -- sleep "$1" 2>/dev/null
}
# The samples of $1 by thread group, for $2 frames in $3 seconds.
split() {
  perf report -i "$1" --no-children --sort pid --stdio 2>/dev/null | grep -E '^ +[0-9.]+%' |
    awk -v frames="$2" -v window="$3" -v ncores="$ncores" -v threads="$1.threads" '
      BEGIN { while ((getline line < threads) > 0) { split(line, f, " "); process[f[1]] = f[2]
                sub(/^ *[0-9]+ +[0-9]+ +/, "", line); args[f[1]] = line } }
      { share = $1 + 0; id = $2; tid = id; sub(/:.*/, "", tid); comm = id; sub(/^[0-9]+:/, "", comm)
        pid = process[tid]; a = args[pid]
        if (tid == 0) g = "idle"
        else if (comm ~ /^llvmpipe/) g = "llvmpipe rasterisers"
        else if (a ~ /type=gpu-process/) g = tid == pid ? "GPU process, main thread" : "GPU process, other threads"
        else if (a ~ /type=renderer/) g = tid == pid ? "page, main thread (wasm, JavaScript)" : "page, other threads"
        else if (a ~ /chromium/) g = "browser, other processes"
        else g = "other (" comm ")"
        sum[g] += share }
      END { for (g in sum) if (sum[g] >= 0.1) printf "%f\t  %-38s %5.1f %%  %5.2f ms a frame\n", sum[g], g, sum[g],
                                  sum[g] / 100 * ncores * window * 1000 / frames }' |
    sort -rn | cut -f2-
}

echo "tree: $(git rev-parse --short HEAD); cores $cores; \"$moment\" in the page, $seconds s sampled"
LP_NUM_THREADS=2 taskset -c "$cores" node bench/web/bench.mjs --hold "$moment" "$((seconds + 2))" >"$out/page" &
node=$!
until grep -q '^holding' "$out/page" 2>/dev/null; do
  kill -0 "$node" 2>/dev/null || { cat "$out/page"; exit 1; }
  sleep 0.2
done
sleep 1
sample "$seconds" "$out/page.data"
wait "$node"
read -r _ held _ _ took _ < <(grep '^held' "$out/page")
echo "  $held frames in $took s: $(awk -v n="$held" -v t="$took" 'BEGIN { printf "%.2f", t * 1000 / n }') ms a frame"
split "$out/page.data" "$(awk -v n="$held" -v t="$took" -v s="$seconds" 'BEGIN { printf "%d", n / t * s }')" "$seconds"
