#!/usr/bin/env bash
# The page's benchmark on the two-core protocol: Chromium pinned to cores 13 and 14, its WebGL drawn
# by llvmpipe with two threads (BENCH_WEB_RASTERISER=swiftshader: by SwiftShader, as in the tests),
# beside the native game_bench on the same two cores and the same llvmpipe for the frame times side
# by side. The two take turns, ROUNDS times (three), so that the machine's drift over the minutes of
# a run falls on both; the table at the end sets each screen's median over the rounds side by side.
# Another benchmark on those cores disturbs the figures: the run says if one ran.
#   bench/web/run.sh [NATIVE_BUILD_DIR] [FRAMES] [ROUNDS]     (the page: build/web/page)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/default}
frames=${2:-240}
rounds=${3:-3}
cores=${BENCH_CORES:-13,14}
# Benchmarks by their programs' names (cut to 15 characters), not by command lines, which a build of
# them matches too; another page benchmark by its script.
others() {
  { ps -eo comm= | grep -xE 'game_bench|render_bench|screen_frame_ti|undo_bench|memory_bench|first_frame_and'
    pgrep -f 'node .*bench/web/bench[.]mjs'; } | wc -l
}
native=$build/bench/game/game_bench
[ -x "$native" ] || native=
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "tree: $(git rev-parse --short HEAD)$(git diff --quiet 2>/dev/null || echo ', with uncommitted changes')"
echo "machine: $(nproc) cores online, load $(cut -d" " -f1-3 /proc/loadavg), pinned to cores $cores; other benchmarks at the start: $(others)"
for round in $(seq "$rounds"); do
  echo "--- round $round: the page in Chromium $(chromium --version 2>/dev/null | awk '{print $2}')"
  LP_NUM_THREADS=2 taskset -c "$cores" node bench/web/bench.mjs "$frames" $([ "$round" = 1 ] || echo --frames-only) |
    tee "$out/page$round"
  [ -n "$native" ] || continue
  echo "--- round $round: native ($native)"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 taskset -c "$cores" "$native" "$frames" 2>/dev/null |
    grep -E "start-up|first frame|main screen|patient selection|first view|zoomed room, kit|second room|studio  |^studio|moment" |
    tee "$out/native$round"
done
if [ -n "$native" ]; then
  # Page rows read "  name: 5.9 ms, ..."; native rows "name   5.62ms  11.53ms ...", some names longer.
  echo "--- frame medians over the rounds, page / native (ms), and their ratio (each round's in brackets)"
  awk -v rounds="$rounds" '
    function med(list,   n, a, i, j, t) {
      n = split(list, a, " ")
      for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    FNR == 1 { round = FILENAME; sub(/.*(page|native)/, "", round); side = FILENAME ~ /page[0-9]+$/ ? "page" : "native" }
    side == "page" && /^  [a-z].*: [0-9.]+ ms/ { name = $0; sub(/^  /, "", name); sub(/:.*/, "", name)
                                                  v = $0; sub(/^[^:]*: /, "", v); sub(/ ms.*/, "", v); page[name, round] = v; names[++n] = name }
    side == "native" && match($0, / +[0-9.]+ms +[0-9.]+ms/) { name = substr($0, 1, RSTART - 1)
      v = substr($0, RSTART, RLENGTH); sub(/^ +/, "", v); sub(/ms.*/, "", v)
      sub(/, shower running$/, "", name); native[name, round] = v }
    END {
      for (i = 1; i <= n; ++i) {
        name = names[i]; if (seen[name]++ || !((name, 1) in native)) continue
        p = q = each = ""
        for (r = 1; r <= rounds; ++r) if ((name, r) in page && (name, r) in native) {
          p = p " " page[name, r]; q = q " " native[name, r]
          each = each sprintf("%s%.2f", each == "" ? "" : ", ", page[name, r] / native[name, r])
        }
        printf "  %-22s %5.1f / %4.1f  %.2fx  (%s)\n", name, med(p), med(q), med(p) / med(q), each
      }
    }' $(ls "$out"/page* "$out"/native*)
fi
echo "other benchmarks at the end: $(others); load $(cut -d" " -f1-3 /proc/loadavg)"
