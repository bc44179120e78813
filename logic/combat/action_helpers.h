// Small pieces the battle commands share: the unit on a tile, turning a unit
// toward a tile, the support markers, the camera hold of a command and its
// end.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/combat/ai_work.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

struct BattleUnit;

// The value of actionDone with which a command reports its end.
inline constexpr s32 ACTION_FINISHED = 99;

// UnitOnTile, TileRowOf and TileColumnOf (logic/combat/ai_work.h) find the
// units and tiles.

// A facing from `facing` turned toward (toRow, toColumn) from (row,
// column): by the column first (higher 1024, lower 3072), then by the row
// (higher 0, lower 2048); an equal column or row keeps what it found.
u16 FacingToward(u16 facing, int row, int column, int toRow, int toColumn);

// A support marker (word pop-up 2) on (row, column) when a unit of `side`
// stands there and it is not the striker's tile.
void SpawnHitMarker(int row, int column, int strikerRow, int strikerColumn, int side);
// SpawnHitMarker on the four neighbours of (row, column).
void MarkSupporters(int row, int column, int strikerRow, int strikerColumn, int side);

// What the pop-up and the panels show of a health change `unit` has just
// taken from `oldHealth`: the health before and after in hundredths are
// stashed (with `floorBefore` a 0 before shows as 1; for a `hurt` unit a 0
// after shows as 1 while it has health left), its shown statistics are
// recomputed, and the change of its shown hit points is stashed (as a
// size) with the new maximum, the old and the new shown hit points.
// Returns the old shown hit points minus the new ones.
s16 StashHealthChange(BattleUnit* unit, s16 oldHealth, bool floorBefore, bool hurt);

// Added to a sound word that plays an XA track, it prepares the track
// instead (the track then starts at once when the word itself comes).
inline constexpr u16 SOUND_PREPARE = 0x1000;

// Ends a command: actionDone 99 and the object freed.
void FinishCommand(GameObject* o);

}  // namespace KS_EDITION_NS
