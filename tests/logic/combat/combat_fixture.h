// Helpers of the combat-rule tests: a battlefield built in code, draw
// counting and seeds chosen by the roll they give.
#pragma once

#include <cstring>
#include <string>

#include "base/edition.h"
#include "host/balance/tactical_mode.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/units/experience.h"
#include "logic/units/spells.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {

// A small battlefield for the combat-rule tests: empty grids and unit
// records, units placed as battle fixtures place them.
class CombatField {
 public:
  CombatField() {
    MapBounds = {0, TILE_MAP_LAST_ROW - 1, 0, TILE_MAP_COLUMNS - 2};
    meshRows = meshColumns = 0;
    BuildTileGrids();
    std::memset(gTileHeightMapBuffer, 0, sizeof gTileHeightMapBuffer);
    std::memset(gBattleUnits, 0, sizeof gBattleUnits);
    ClearAllObjects();
    gState.combatWork = BigNumber{};
    gState.expBaseRow = 9;
    gState.mapNum = 10;
    gState.chapter = 1;
    gTacticalMode = 0;
    currentSpell = 0;
    PC_SetRandSeed(1);
  }
  ~CombatField() { gTacticalMode = 0; }

  // A fixture unit of the given side, of a category that never evades.
  BattleUnit* Place(int id, int side, int row, int column) {
    BattleUnit* u = PlaceFixtureUnit(id, row, column);
    u->side = static_cast<u8>(side);
    u->unitCategory = 7;
    Occupy(row, column, id, side);
    return u;
  }
  static void Occupy(int row, int column, int id, int side) {
    u8* cell = gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2;
    cell[0] = static_cast<u8>(id);
    cell[1] = static_cast<u8>(side);
  }
  static void Ground(int row, int column, int height, int terrain) {
    HeightCell(row, column)[0] = static_cast<u8>(height);
    HeightCell(row, column)[1] = static_cast<u8>(terrain);
  }
};

// The requests a fixture recorded, "R,C:CODE" each (":ARG" when the
// argument is set), blank-separated.
inline std::string PostedRequests(const BattleFixture& f) {
  std::string out;
  for (const FixtureTileWrite& w : f.TileWrites()) {
    if (!out.empty()) out += ' ';
    out += std::to_string(w.row) + "," + std::to_string(w.column) + ":" + std::to_string(w.command);
    if (w.argument) out += ":" + std::to_string(w.argument);
  }
  return out;
}

using u128 = unsigned __int128;

// The experience gained so far in this action.
inline u128 Gained() { return BigNumberValue(gState.combatWork); }

// ConsoleRand draws made since `seed` was the seed, up to `limit`.
inline int DrawsSince(u32 seed, int limit = 16) {
  u32 now = PC_RandSeed();
  for (int n = 0; n <= limit; ++n) {
    if (seed == now) return n;
    seed = seed * 1103515245u + 12345u;
  }
  return -1;
}

// The first seed whose next ConsoleRand value satisfies `wanted`.
template <typename Pred>
u32 SeedWhoseRoll(Pred wanted) {
  for (u32 seed = 1;; ++seed) {
    PC_SetRandSeed(seed);
    if (wanted(ConsoleRand() & 0x7FFF)) {
      PC_SetRandSeed(seed);
      return seed;
    }
  }
}

}  // namespace KS_EDITION_NS
