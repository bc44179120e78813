// The row shifter of map 39: every mesh row holds 56 tiles, columns 0..27
// the live map and 28..55 the alternate tile of each (live column c has
// its alternate at c + 28). A stage swaps blocks of live tiles with their
// alternates, raises the new tiles out of the ground while the old ones
// are still drawn from the alternate columns, moves the camera, and writes
// the new heights into the TileHeightMap only at its end.
//
//   PrepareRowShifter (map set-up outside the scene states): the alternates
//     lined up with the live tiles 16 levels down, the first stage in place.
//   656 RunRowShifter: stages 2 and 3 when eventStage reaches 2 and 3
//     (clearing eventBusy after each); applied at once on a map set up
//     after them.
//   754 RunRowShifterScene: the first stage as a scene's camera sequence
//     (spawned by number from an actor script).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/camera_pose.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_ROW_SHIFTER = 656;
inline constexpr u16 KIND_ROW_SHIFTER_SCENE = 754;
inline constexpr int SHIFTER_ROWS = 14;            // mesh rows 0..13
inline constexpr int SHIFTER_LIVE_COLUMNS = 28;    // live 0..27, alternates 28..55
inline constexpr int SHIFTER_ALTERNATE_X = 28 * 32;  // 896 geometry units along x
inline constexpr int SHIFTER_DROP = 256;           // the alternates wait 16 levels down

// Both kinds: the shake countdown in `tick`, sub-step, frame counter, the
// look-at target, the anchor sprite (754) and the camera pose.
struct RowShifterObject {
  SVECTOR gtePos;
  u16 kind;
  s16 shake;
  u16 step;
  s16 step2;  // sub-step
  s16 counter;
  s16 x, y, z;
  u8 handlerA[72];
  GameObject* anchor;  // the record's link field
  CameraPose pose;
};
static_assert(IsObjectView<RowShifterObject>());

// Exchanges two tile records.
void SwapMapTiles(MapTile* a, MapTile* b);
// Columns c0..c1-1 (outer) and rows r0..r1-1: each live tile swapped with
// its alternate, then its cell's height byte, its terrain type (from the
// new top's texture word) and its level. Nothing for an empty range.
void SwapStashBlock(int c0, int r0, int c1, int r1);
// A rising-tile dust object (kind 672) over each tile of the block whose top
// is not water (texture words 451..453), columns outer.
void SpawnBlockDust(int c0, int r0, int c1, int r1);
void PrepareRowShifter();

void RunRowShifter(GameObject* o);       // 656
void RunRowShifterScene(GameObject* o);  // 754

}  // namespace KS_EDITION_NS
