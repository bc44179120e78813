// Inside the unit map object: the helpers its state files share and the
// states each file runs. Only unit_*.cpp of this folder include it.
#pragma once

#include "base/edition.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/unit_map_object.h"
#include "logic/stage/range_grids.h"
#include "logic/core/battle_units.h"
#include "logic/core/object_views.h"

namespace KS_EDITION_NS {

inline SpriteObject* SpriteOf(UnitMapObject* u, CodeSite where = CodeSite()) {
  return ObjectView<SpriteObject>(u->sprite, where);
}
inline int RowOf(const SpriteObject* s) { return static_cast<s8>(static_cast<u16>(s->z) >> 8); }
inline int ColumnOf(const SpriteObject* s) { return static_cast<s8>(static_cast<u16>(s->x) >> 8); }
inline int DestRowOf(const SpriteObject* s) { return static_cast<s8>(static_cast<u16>(s->destZ) >> 8); }
inline int DestColumnOf(const SpriteObject* s) { return static_cast<s8>(static_cast<u16>(s->destX) >> 8); }

// A tile's cells, or a spare cell (never read back) for a tile outside the
// grids, so a unit pushed off the map corrupts nothing.
TileCommand* GuardedCommandCell(int row, int column);
u8* GuardedUnitCell(int row, int column);
// The cells of the unit's own tile.
TileCommand* OwnCommand(UnitMapObject* u);
void ClaimTile(UnitMapObject* u, int row, int column);  // {unitId, side}
void VacateTile(int row, int column);

void EnterState(UnitMapObject* u, u16 state);  // state and sub-step 0
void SetSubStep(UnitMapObject* u, u16 subStep);
// The sprite has played its non-looping animation through.
bool AnimationDone(UnitMapObject* u);
// Spawns an effect of `kind` at the sprite's x and z (and y); the pool's
// dummy when the pool is full, which the caller then treats as ended.
GameObject* SpawnAtSprite(UnitMapObject* u, u16 kind);
bool Flying(const UnitMapObject* u);

// The defeat bookkeeping of states 7, 13, 17, 18 and 19: the defeat is
// recorded, the unit written back to the roster and its drop noted.
void RecordUnitDefeat(UnitMapObject* u);
// Takes the unit off the map: clears the command of `commandRow/Column`, the
// TileUnitMap cell of the unit's tile and sets the unit's id to 0; the sprite
// and the object are freed at the end of the frame (FreeAtFrameEnd).
void RemoveUnit(UnitMapObject* u, int commandRow, int commandColumn);
// The sprite and the object are freed once this frame's mover and drawing
// are done (at once, without them, in state 17).
void FreeAtFrameEnd(UnitMapObject* u);

// States by file. Movement: 2, 3, 4; the idle state's walk and return.
void RunWalkState(UnitMapObject* u);
void RunTakeFacingState(UnitMapObject* u);
void RunChooseFacingState(UnitMapObject* u);
void StartWalk(UnitMapObject* u);
void ReturnToPathOrigin(UnitMapObject* u);
// Actions and reactions: 5-10, 12, 13, 15-19, 21-25.
void RunActionState(UnitMapObject* u);
// Farewells: 20 and the map talk taken in the idle state.
void RunFarewellState(UnitMapObject* u);
void StartMapTalk(UnitMapObject* u);

}  // namespace KS_EDITION_NS
