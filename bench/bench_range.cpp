// Range fills and markers on a full-size battle map (rows 0..27, columns
// 0..63, mixed terrain and heights, 20 enemies): the AI's direction flood
// with budget 255, the countdown-max fill, a spell diamond of radius 3 and
// the threat picture of 20 enemies with long reach and shooting lines.
// "allocs" counts heap allocations inside the timed loop (none expected).
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "logic/stage/range_grids.h"
#include "logic/combat/range_markers.h"
#include "tests/support/new_counter.h"
#include "tools/battlefixture/battle_fixture.h"

namespace {

using namespace KS_EDITION_NS;

void LoadBigMap() {
  static BattleFixture fixture;
  std::string text;
  u32 seed = 34;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  const char terrains[] = "00000112357";
  int enemy = 2;
  for (int r = 0; r < 28; ++r) {
    for (int c = 0; c < 64; ++c) {
      if (c) text += ' ';
      text += terrains[next() % 11];
      text += "^" + std::to_string(static_cast<int>(next() % 3) - 1);
      if (r == 14 && c == 32)
        text += "@1";
      else if (enemy <= 21 && r % 6 == 2 && c % 12 == 5)
        text += "@" + std::to_string(enemy++);
    }
    text += '\n';
  }
  text += "unit 1 moveType=1 moveRange=5\n";
  for (int id = 2; id < enemy; ++id)
    text += "unit " + std::to_string(id) + " side=2 moveType=8 moveRange=8 attackRangeKind=8\n";
  if (!fixture.Load(text)) std::abort();
}

template <typename Call>
void Measure(benchmark::State& state, Call call) {
  LoadBigMap();
  gNewCount = 0;
  gCountNew = true;
  for (auto _ : state) {
    call();
    benchmark::ClobberMemory();
  }
  gCountNew = false;
  state.counters["allocs"] = static_cast<double>(gNewCount) / static_cast<double>(state.iterations());
}

void BM_FloodMoveRange255(benchmark::State& state) {
  Measure(state, [] { FloodMoveRange(14, 32, 255, 2); });
}
BENCHMARK(BM_FloodMoveRange255)->Unit(benchmark::kMicrosecond);

void BM_FillCountdownMax(benchmark::State& state) {
  Measure(state, [] { FillCountdownMax(14, 32, 20, 4, 5); });
}
BENCHMARK(BM_FillCountdownMax)->Unit(benchmark::kMicrosecond);

void BM_MarkTilesWithin3(benchmark::State& state) {
  Measure(state, [] { MarkTilesWithin(14, 32, 3, 0); });
}
BENCHMARK(BM_MarkTilesWithin3)->Unit(benchmark::kMicrosecond);

void BM_MarkEnemyThreatArea(benchmark::State& state) {
  Measure(state, [] { MarkEnemyThreatArea(); });
}
BENCHMARK(BM_MarkEnemyThreatArea)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
