// The in-battle save through the battle entry's checks: any stored block is
// decoded and unpacked as a load does; a record the checks pass must have
// its map among the battle maps and every unit on its own record and inside
// the map, so the units' new map objects stand on the map.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "logic/battle/battle_entry.h"
#include "logic/stage/battle_maps.h"
#include "logic/stage/stage_grids.h"
#include "logic/combat/unit_creation.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_object.h"
#include "logic/flow/main_loop.h"
#include "logic/saves/save_areas.h"
#include "logic/units/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace us;
  static u8 block[BATTLE_BLOCK_WRITE];
  std::memset(block, 0, sizeof block);
  std::memcpy(block, data, size < sizeof block ? size : sizeof block);
  gBattleBlock = gWorkBuffer + BATTLE_RECORD_AT;
  DecodeBattleBlock(block, BattleRecordArea());
  UnpackBattleBlock();
  int value = 0;
  if (ResumeRecordFault(&value)) return 0;
  if (gSavedMapObjects.mapNum >= 44) __builtin_trap();
  ClearAllObjects();
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    BattleUnit& u = gBattleUnits[id];
    if (u.id == 0) continue;
    if (u.id != id || u.savedRow > MapBounds.maxRow || u.savedColumn > MapBounds.maxColumn) __builtin_trap();
    if (!SpawnUnitObject(&u)) __builtin_trap();
    const GameObject* o = u.mapObject;
    if ((o->x >> 8) > MapBounds.maxColumn || (o->z >> 8) > MapBounds.maxRow) __builtin_trap();
  }
  if (gBattleUnits[0].id != 0) __builtin_trap();
  return 0;
}
