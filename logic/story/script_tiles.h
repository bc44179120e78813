// The script tile raise and lower objects that the actor scripts spawn:
// each carries a row of the script tile table naming the tile, the face
// and the height change. Also the picture shrinker (kind 758).
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SCRIPT_TILE_RAISE = 683;  // applies the change at once
inline constexpr u16 KIND_SCRIPT_TILE_LOWER = 684;  // moves the face a little each frame
inline constexpr u16 KIND_SHRINK_SPRITES = 758;

struct ScriptTileObject {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;
  s16 tableRow;  // row of the script tile table, set by the spawning instruction
  s16 x, y, z;
  s16 tileRemaining;  // kind 684: the part of the change still to apply
  s16 tileRate;       // kind 684: geometry units a frame
};
static_assert(IsObjectView<ScriptTileObject>());

// One row: the tile (mesh row and column), its face and the change in
// height levels (16 geometry units each; negative raises).
struct ScriptTileRow {
  s16 row;
  s16 column;
  s16 face;
  s16 delta;
};
inline constexpr int SCRIPT_TILE_ROWS = 76;  // row 0 serves no tile
extern const ScriptTileRow ScriptTileTable[SCRIPT_TILE_ROWS];

// Kind 683: the whole change in one frame, then frees itself.
void RunScriptTileRaise(GameObject* o);
// Kind 684: 1 unit a frame for rows 1..3, 2 for the others, then frees
// itself the frame after. Row 0 (no change) and rows outside the table free
// the object at once.
void RunScriptTileLower(GameObject* o);
// Kind 758: sprites 474..476 lose one row of height every second frame,
// 32 rows in all.
void RunShrinkSprites(GameObject* o);

}  // namespace KS_EDITION_NS
