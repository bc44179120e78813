// A whole enemy turn of the AI on a full-size battle map (rows 0..27,
// columns 0..63, mixed terrain and heights): 20 enemies (walkers, archers,
// fliers, casters of single and area spells, a healer; half of them hurt,
// so they search the whole map) against 19 party units, the most the unit
// table holds beside them. Each enemy's decision runs from the controller's
// spawn to aiDone, frame by frame with the real budget, and the enemy then
// stands on its destination, as the turn controller would walk it.
//
// Counters: "frames" per turn and "max_frames" per decision (the same on
// every run: the budget counts fixed costs, not time), "heaviest_ms" the
// wall time of the heaviest frame (the aim is under 1 ms), "allocs" heap
// allocations per turn (none expected). The iteration time is the turn.
// Every turn runs the same frames, so each frame's time is taken as its
// fastest over the iterations: a frame the system interrupted does not pass
// for a heavy one ("heaviest_raw_ms" keeps the slowest seen).
#define KS_EDITION_US 1  // both editions run the same code; measure one copy

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/ai_signals.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "tests/support/new_counter.h"
#include "tools/ai/ai_decision.h"
#include "tools/battlefixture/battle_fixture.h"

namespace {

using namespace KS_EDITION_NS;

constexpr int kEnemies = 20;
constexpr int kParty = 19;
constexpr int kMaxTurnFrames = 20000;

double gFrameMs[kMaxTurnFrames];  // each frame of the turn at its fastest

std::string TurnFixture() {
  std::string text;
  u32 seed = 77;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  const char terrains[] = "000001112357";
  for (int r = 0; r < 28; ++r) {
    for (int c = 0; c < 64; ++c) {
      if (c) text += ' ';
      text += terrains[next() % 12];
      text += "^" + std::to_string(static_cast<int>(next() % 3) - 1);
      // Enemies in the north-west half, the party in the south-east.
      if (r % 5 == 1 && c % 13 == 2 && r < 20) text += "@" + std::to_string(1 + (r / 5) * 5 + c / 13);
      const bool party = r % 6 == 3 && c % 13 == 9 && r > 6 && !(r == 27 && c == 61);
      if (party) text += "@" + std::to_string(21 + ((r - 9) / 6) * 5 + c / 13);
    }
    text += '\n';
  }
  static const char* const kEnemyKinds[] = {
      "moveType=1 moveRange=5 attackRangeKind=1",
      "moveType=1 moveRange=5 unitCategory=3 attackRangeKind=6",
      "moveType=7 moveRange=7 unitCategory=4 attackRangeKind=1",
      "moveType=1 moveRange=5 spells[0]=2 spells[1]=5 mp=30",
      "moveType=2 moveRange=6 spells[0]=11 mp=30",
      "moveType=1 moveRange=5 spells[0]=4 spells[1]=2 mp=30 healthRatio=3000",
      "moveType=3 moveRange=7 spells[0]=13 mp=30",
  };
  for (int i = 0; i < kEnemies; ++i) {
    text += "unit " + std::to_string(1 + i) + " side=2 level=10 aiReach=1 " + kEnemyKinds[i % 7];
    if (i % 2) text += " shownStats[0]=1";
    text += '\n';
  }
  for (int i = 0; i < kParty; ++i)
    text += "unit " + std::to_string(21 + i) + " level=9 moveType=1 moveRange=5 attackRangeKind=1 healthRatio=" +
            std::to_string(4000 + 300 * i) + "\n";
  return text;
}

// The enemy stands on its destination, as the walk would leave it.
void MoveToDestination(BattleUnit* u) {
  GameObject* s = u->spriteObject;
  u8* from = gTileUnitMap + (s->z >> 8) * TILE_UNIT_ROW_BYTES + (s->x >> 8) * 2;
  from[0] = from[1] = 0;
  s->x = static_cast<s16>((AiDecision.aiDestColumn << 8) + 128);
  s->z = static_cast<s16>((AiDecision.aiDestRow << 8) + 128);
  u8* to = gTileUnitMap + AiDecision.aiDestRow * TILE_UNIT_ROW_BYTES + AiDecision.aiDestColumn * 2;
  to[0] = u->id;
  to[1] = u->side;
}

void BM_EnemyTurn(benchmark::State& state) {
  static BattleFixture fixture;
  const std::string text = TurnFixture();
  double heaviestRaw = 0;
  int frames = 0, maxFrames = 0;
  for (double& t : gFrameMs) t = 1e9;
  long allocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!fixture.Load(text)) std::abort();
    for (int id = 1; id <= kEnemies + kParty; ++id)
      if (!fixture.Unit(id)) std::abort();
    state.ResumeTiming();
    gNewCount = 0;
    gCountNew = true;
    frames = 0;
    for (int id = 1; id <= kEnemies; ++id) {
      BattleUnit* u = fixture.Unit(id);
      if (!StartAiDecision(u->spriteObject->z >> 8, u->spriteObject->x >> 8)) std::abort();
      int decisionFrames = 0;
      while (aiDone == 0) {
        const auto start = std::chrono::steady_clock::now();
        RunObjects();
        ResetRCnt(1);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        heaviestRaw = std::max(heaviestRaw, took.count());
        if (frames + decisionFrames >= kMaxTurnFrames) std::abort();
        double& best = gFrameMs[frames + decisionFrames++];
        best = std::min(best, took.count());
      }
      frames += decisionFrames;
      maxFrames = std::max(maxFrames, decisionFrames);
      MoveToDestination(u);
    }
    gCountNew = false;
    allocs = gNewCount;
  }
  state.counters["frames"] = frames;
  state.counters["max_frames"] = maxFrames;
  state.counters["heaviest_ms"] = *std::max_element(gFrameMs, gFrameMs + frames);
  state.counters["heaviest_raw_ms"] = heaviestRaw;
  state.counters["allocs"] = static_cast<double>(allocs);
}
BENCHMARK(BM_EnemyTurn)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
