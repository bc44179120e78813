// What the enemy AI's objects share inside the AI: their record view, the
// budget check, the acting unit, spell lookups that stay inside the tables,
// and the stay decision of the paths that cannot search.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "logic/units/spells.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Values the AI's rules share: the archers' category, the health ratio below
// which a unit counts as hurt, the character that always tries to escape.
inline constexpr int kArcherCategory = 3;
inline constexpr int kLowHealth = 5000;
inline constexpr int kEscapingCharacter = 30;

// The record of the controller, the evaluators and the sub-evaluators.
struct AiObject {
  SVECTOR gtePos;
  u16 kind;
  u16 phase;  // controller: 0 nothing spawned, 1 waiting, 2 waiting for the second evaluator
  u16 step;
  u16 step2;
  u16 param;
  s16 x;  // tile column in the high byte
  s16 y;
  s16 z;  // tile row in the high byte
  s16 scanRow;     // the next tile a scan looks at
  s16 scanColumn;
  u8 savedId;      // kind 401: the AI unit's TileUnitMap cell while it is cleared
  u8 savedSide;
  u8 lastDone;     // kind 401: the last unit whose reach is in layer 6
  u8 pad;
  BattleUnit* unit;  // kind 400: the AI unit; evaluators: the acting unit
};
static_assert(IsObjectView<AiObject>());
static_assert(offsetof(AiObject, scanRow) == OBJECT_BODY_OFFSET);

inline AiObject* AiView(GameObject* o, CodeSite where = CodeSite()) { return ObjectView<AiObject>(o, where); }
inline const AiObject* AiView(const GameObject* o) { return ObjectView<AiObject>(o); }

// The tile bytes of an object's position.
inline int TileRowOf(const GameObject* o) { return static_cast<u16>(o->z) >> 8; }
inline int TileColumnOf(const GameObject* o) { return static_cast<u16>(o->x) >> 8; }

// A budget check of `kind`: charges its cost; true when the frame's AI work
// is spent and the caller must keep its place and return.
bool AiOutOfTime(u16 kind, int step, bool opensStep);

// The present unit whose id a tile's TileUnitMap cell holds, or null (an
// empty cell, an id outside 1..39, a free record or a tile off the map).
BattleUnit* UnitOnTile(int row, int column);
// A unit's tile from its sprite object; false when it has none.
bool UnitTile(const BattleUnit* unit, int* row, int* column);
// The acting unit's own tile: its sprite object's, else the object's.
void OwnTile(const GameObject* o, const BattleUnit* unit, int* row, int* column);
// The {id, side} cell of a tile.
u8* UnitMapCell(int row, int column);

// Spell lookups: an id outside a table reads as spell 0.
const SpellRecord& AiSpellRecord(int spell);
s16 AiSpellCategory(int spell);

// Turns of movement in the score terms; a unit that cannot move counts as
// one tile a turn, so the division is defined.
int TurnMoves(const BattleUnit* unit);

// A movement fill for an AI layer. A zero budget clears the layer first, so
// only the start is marked: no tile of an earlier unit's fill is left over.
void FillAiReach(int row, int column, int budget, int layer);

// The decision of a path that cannot search: no action on (row, column),
// facing kept. Set while a spawn found the pool full; the controller then
// gives that decision unchanged.
void DecideToStay(int row, int column);
extern bool gAiStayForced;

}  // namespace KS_EDITION_NS
