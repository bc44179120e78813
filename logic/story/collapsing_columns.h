// The collapsing strip of map 13: rows 2 to 5 fall away one tile column at a
// time, from column 21 down to column 4 (18 columns). The battle flow asks
// for each further collapse by raising eventStage and setting eventBusy; the
// object catches up with that count and clears eventBusy.
//
// Kind 288 (battles) takes the camera to the column (it leaves
// battleEventBusy set when it ends: the turn controller clears it), lets
// each unit standing there be dealt with first (action 32, then it waits
// for unitFallAck), drops falling copies of the tiles and sinks them. Kind
// 361 (story scenes on the map) does the same at once, without camera or
// sound. Both replay eventStage collapses at set-up, and both stop after
// column 4: a further request only clears eventBusy.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/camera_pose.h"
#include "logic/story/switch_event_common.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_COLUMN_COLLAPSE = 288;
inline constexpr u16 KIND_COLUMN_SWEEP = 361;
inline constexpr int XA_COLUMN_WITH_UNITS = 0x12;
inline constexpr int XA_COLUMN = 0x13;

inline constexpr int COLLAPSE_FIRST_COLUMN = 21;
inline constexpr int COLLAPSE_LAST_COLUMN = 4;
inline constexpr int COLLAPSE_FIRST_ROW = 2;
inline constexpr int COLLAPSE_ROWS = 4;  // rows 2..5
inline constexpr s16 COLLAPSED_TOP_TEXTURE = 0x01C4;

// Map 13's two falling-tile templates (initial data "gFallingTileTemplates"):
// [0] for rows 2 and 5, [1] for rows 3 and 4, each laid around the origin.
extern MapTile gFallingTileTemplates[2];
// The four falling copies, one per row slot.
extern MapTile gFallingTiles[COLLAPSE_ROWS];

struct ColumnCollapse {
  KS_OBJECT_HEAD;
  s16 column;     // the next column to fall
  s16 collapsed;  // columns fallen so far
  s16 frames;
  s16 unitsOnColumn;
  s16 rowIndex;
  s16 collapseYaw;
  u8 unused[4];
  CameraPose pose;
};
static_assert(IsObjectView<ColumnCollapse>());
static_assert(offsetof(ColumnCollapse, pose) == EVENT_POSE_OFFSET);

// Sinks the strip's four tiles of one column (terrain type 4 afterwards) and,
// above column 4, gives the next column its new side textures.
void CollapseColumn(int column);
// Copies the template of row slot `slot` (taken modulo 4) into that falling
// tile and spawns a tile chunk (kind 653) showing it, falling from 512 units
// above the tile's centre at once. Returns the chunk (the pool's spare
// object when the pool is full).
GameObject* SpawnFallingTile(int row, int column, int slot);

void RunColumnCollapse(GameObject* o);  // kind 288
void RunColumnSweep(GameObject* o);     // kind 361

}  // namespace KS_EDITION_NS
