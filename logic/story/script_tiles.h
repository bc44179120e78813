// The script tile raise and lower objects that the actor scripts spawn:
// each carries a row of the script tile table naming the tile, the face
// and the height change.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SCRIPT_TILE_RAISE = 683;  // applies the change at once
inline constexpr u16 KIND_SCRIPT_TILE_LOWER = 684;  // moves the face a little each frame

struct ScriptTileObject {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;
  s16 tableRow;  // row of the script tile table, set by the spawning instruction
  s16 x, y, z;
};
static_assert(IsObjectView<ScriptTileObject>());

}  // namespace KS_EDITION_NS
