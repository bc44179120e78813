#!/usr/bin/env bash
# Replays the battle-like trace at internal scales 1-4 with 1, 2, 4 and all
# band threads (bench_replay, one process per thread count) and prints
# milliseconds per frame (wall clock; and the CPU time of all threads, which a
# busy machine does not inflate) next to one memset of the high-resolution
# memory in use at that scale, measured in the same run; then the efficiency
# per thread at each count (the one-thread time over n times the n-thread
# time; 100% is perfect scaling). Usage: bench/replay.sh [BUILD_DIR]
# (a Release build configured with -DKS_BENCH=ON; default build-bench).
# KS_RASTER_SIMD picks the span loops as in the program.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build-bench}"
if [ ! -x "$BUILD/bench/bench_replay" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKS_BENCH=ON -DKS_TESTS=OFF >/dev/null
  cmake --build "$BUILD" --target bench_replay -j "$(nproc)" >/dev/null
fi
ALL=$(nproc)
counts="1 2"
[ "$ALL" -gt 4 ] && counts="$counts 4"
[ "$ALL" -gt 2 ] && counts="$counts $ALL"
results=$(mktemp)
trap 'rm -f "$results"' EXIT
printf "%-6s %-8s %10s %10s %11s %8s %7s\n" scale threads "ms/frame" "cpu ms" "memset ms" ratio "fps"
for threads in $counts; do
  KS_RASTER_THREADS=$threads "$BUILD/bench/bench_replay" --benchmark_format=csv 2>/dev/null |
    awk -F, -v t="$threads" -v out="$results" '
      /^"BM_ReplayFrame\// { split($1, a, "/"); s = a[2] + 0; frame[s] = $3; cpu[s] = $4 }
      /^"BM_Memset\//      { split($1, a, "/"); s = a[2] + 0; fill[s] = $3 }
      /^"BM_FrameHash"/    { hash = $3 }
      END {
        for (s = 1; s <= 4; s++) {
          printf "%-6d %-8s %10.2f %10.2f %11.3f %8.1f %7.0f\n", s, t, frame[s], cpu[s], fill[s], frame[s] / fill[s], 1000 / frame[s]
          printf "%d %s %f\n", s, t, frame[s] >> out
        }
        printf "(replay result-line hash of video memory, not in ms/frame: %.2f ms per frame)\n", hash
      }'
done
echo "efficiency per thread (1-thread ms / (n x n-thread ms)):"
awk -v counts="$counts" '
  { ms[$1 "," $2] = $3 }
  END {
    n = split(counts, c, " ")
    printf "%-6s", "scale"
    for (i = 1; i <= n; i++) printf " %7s", c[i] " thr"
    printf "\n"
    for (s = 1; s <= 4; s++) {
      printf "%-6d", s
      for (i = 1; i <= n; i++) printf " %6.0f%%", 100 * ms[s ",1"] / (c[i] * ms[s "," c[i]])
      printf "\n"
    }
  }' "$results"
