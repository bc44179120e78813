// Arbitrary battle fixtures, then one enemy AI decision for every side-2
// unit: each must end within 20,000 frames, on a destination inside the map
// and, when it acts, aimed at a tile inside the map; nothing may read or
// write past the grids, the layers, the unit records or the object pool.
#define KS_EDITION_US 1

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "logic/combat/ai_signals.h"
#include "logic/stage/range_grids.h"
#include "tools/ai/ai_decision.h"
#include "tools/battlefixture/battle_fixture.h"

using namespace us;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static BattleFixture fixture;
  if (!fixture.Load(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    const BattleUnit* u = fixture.Unit(id);
    if (!u || u->side != 2) continue;
    const int row = u->spriteObject->z >> 8, column = u->spriteObject->x >> 8;
    if (RunAiDecision(fixture, row, column, 20000) < 0) __builtin_trap();
    if (!InsideMapBounds(AiDecision.aiDestRow, AiDecision.aiDestColumn)) __builtin_trap();
    if (aiActionKind > AI_ACTION_SPELL) __builtin_trap();
    if (aiActionKind != AI_ACTION_MOVE && !InsideMapBounds(AiDecision.aiTargetRow, AiDecision.aiTargetColumn))
      __builtin_trap();
  }
  return 0;
}
