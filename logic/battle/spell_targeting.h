// Spell and item target selection (kind 27, RunSpellTargetSelect): spawned
// by the command menu from the top of the pool once the player has picked a
// spell or item, with the caster's tile in the high bytes of x and z. It
// shows the reach of `currentSpell` in red (range layer 0) and the target
// tile or area in yellow (layer 1), lets the map cursor choose, accepts a
// choice only when it reaches a unit of the right side, and then starts the
// magic action (kind 28) on the caster's tile, aimed at actionTargetRow /
// actionTargetColumn.
//
// Answers in actionDone: 1 cancelled (also at once for a spell it cannot
// aim: no caster on its tile, a spell outside the records, or a target kind
// its steps would never answer); 2 the magic action has started, which then
// sets 99. A spell without a target (area kind 0) starts at once on the
// caster's tile.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

struct BattleUnit;
struct SpellRecord;

inline constexpr u16 KIND_SPELL_TARGETING = 27;
inline constexpr s32 SPELL_TARGET_CANCELLED = 1;
inline constexpr s32 SPELL_TARGET_STARTED = 2;

// Steps of the selection (its object's `step`). In SPELL_TARGET_CHECK and
// SPELL_TARGET_RECHECK the sub-step holds the target kind to test, or
// SPELL_TARGET_PLACE_AREA.
enum SpellTargetStep : u16 {
  SPELL_TARGET_START = 0,
  SPELL_TARGET_RANGE = 1,
  SPELL_TARGET_CHOOSE = 2,
  SPELL_TARGET_CHECK = 3,
  SPELL_TARGET_AREA = 4,
  SPELL_TARGET_CONFIRM = 5,
  SPELL_TARGET_RECHECK = 6,
  SPELL_TARGET_CANCEL = 99,
  SPELL_TARGET_CAST = 100,
  SPELL_TARGET_WAIT = 101,
};
inline constexpr u16 SPELL_TARGET_PLACE_AREA = 6;

struct SpellTargetSelect {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the sub-step
  u16 param;
  s16 x, y, z;  // high bytes: the caster's tile column (x) and row (z)
  u8 targetRow;
  u8 targetColumn;
  u8 noAction;  // the magic action found no room in the pool
  u8 pad[5];
  BattleUnit* caster;
};
static_assert(IsObjectView<SpellTargetSelect>());

// True when the selection can come to an answer for this record: area kind
// 0, or a target kind its steps test (0, 1, 3, 4 and the area placement 6;
// 7..9, which aim at the caster, only with area kind 1).
bool SpellTargetKindAnswered(const SpellRecord& record);

void RunSpellTargetSelect(GameObject* o);  // kind 27

}  // namespace KS_EDITION_NS
