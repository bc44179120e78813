// The treasure chest (kind 40): a box with a hinged lid on one tile, opened
// by the examine action through the tile's TileCommand cell (19: the item is
// asked for, 20: the opener's side, 18: open). It holds its item in `param`;
// an empty chest releases an enemy of line-up type 66 instead.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

struct ChestObject {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;
  u16 param;  // the item; 0 none
  s16 x, y, z;
  u8 savedTerrain;  // the tile's terrain code before the chest marked it
  u8 lidSide;       // 0: hinged on the -z edge; else on the +z edge
  s16 lidAngle;     // 12-bit angle, 0 closed, opening toward -1536
  s16 lidSpeed;
  s16 counter;
  s16 lid[4][2];    // lid section P0..P3 as {z, y}, world units
};
static_assert(IsObjectView<ChestObject>());

inline constexpr int CHEST_LID_OPEN = -1536;
inline constexpr u16 CHEST_WINDOW = 60;
inline constexpr s16 LINEUP_TYPE_CHEST_ENEMY = 66;

void RunTreasureChest(GameObject* o);
// The lid section for lid angle `angle`, turned about the -z rim (side 0)
// or the +z rim (any other side).
void SwingChestLid(ChestObject* c, int angle, int side);

}  // namespace KS_EDITION_NS
