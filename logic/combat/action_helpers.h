// Small pieces the battle commands share: the unit on a tile, turning a unit
// toward a tile, the support markers, the camera hold of a command and its
// end.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct BattleUnit;

// The value of actionDone with which a command reports its end.
inline constexpr s32 ACTION_FINISHED = 99;

// The unit standing on (row, column), or null (also off the grid).
BattleUnit* UnitOnTile(int row, int column);
// The tile of an object: the high bytes of its z (row) and x (column).
inline int TileRow(const GameObject* o) { return o->z >> 8; }
inline int TileColumn(const GameObject* o) { return o->x >> 8; }

// A facing from `facing` turned toward (toRow, toColumn) from (row,
// column): by the column first (higher 1024, lower 3072), then by the row
// (higher 0, lower 2048); an equal column or row keeps what it found.
u16 FacingToward(u16 facing, int row, int column, int toRow, int toColumn);

// A support marker (word pop-up 2) on (row, column) when a unit of `side`
// stands there and it is not the striker's tile.
void SpawnHitMarker(int row, int column, int strikerRow, int strikerColumn, int side);
// SpawnHitMarker on the four neighbours of (row, column).
void MarkSupporters(int row, int column, int strikerRow, int strikerColumn, int side);

// Ends a command: actionDone 99 and the object freed.
void FinishCommand(GameObject* o);

}  // namespace KS_EDITION_NS
