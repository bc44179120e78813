#!/usr/bin/env bash
# The demo battle's figures: its busiest frames replayed at internal scales 1
# and 4 on 1, 2 and 4 band threads (milliseconds a frame, wall clock, and the
# CPU time of all threads), then the game logic of one frame of the battle
# (mean and worst pass). Goals: scale 4 on 2 threads within 4.17 ms; the
# logic within 1 ms. Usage: bench/demo_battle.sh [BUILD_DIR] (a Release build
# configured with -DKS_BENCH=ON; default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build-bench}"
if [ ! -x "$BUILD/bench/bench_demo_battle" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKS_BENCH=ON -DKS_TESTS=OFF >/dev/null
  cmake --build "$BUILD" --target bench_demo_battle -j "$(nproc)" >/dev/null
fi
export SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null
printf "%-6s %-8s %10s %10s %8s\n" scale threads "ms/frame" "cpu ms" "prims"
for threads in 1 2 4; do
  KS_RASTER_THREADS=$threads "$BUILD/bench/bench_demo_battle" --benchmark_filter=Replay --benchmark_format=csv 2>/dev/null |
    awk -F, -v t="$threads" '
      NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i } }
      /^"BM_DemoBattleReplay\// {
        split($1, a, "/")
        printf "%-6d %-8s %10.2f %10.2f %8.0f\n", a[2], t, $3, $4, $col["prims"]
      }'
done
"$BUILD/bench/bench_demo_battle" --benchmark_filter=Logic --benchmark_format=csv 2>/dev/null |
  awk -F, '
    NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i } }
    /^"BM_DemoBattleLogic/ { printf "logic: %.3f ms a frame (cpu %.3f ms); 99th percentile %.3f ms, worst %.3f ms, %d frames over 1 ms; %d restarts\n", $3, $4, $col["p99_ms"], $col["worst_ms"], $col["over_1ms"], $col["restarts"] }'
