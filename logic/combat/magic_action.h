// The magic command (kind 28): one use of a spell or usable item, from
// paying its cost to handing control back. It collects the target tiles
// into targetList, turns the caster, names the spell, has the caster's unit
// cast, starts the cast effect, then serves every target in turn: applies
// the spell's category (damage, healing, status, bonuses, cures, guard,
// magic points), starts the `target` or `defeat` effect of SpellEffectTable
// on its tile and waits for it (effectDone) and for the unit's reaction
// (gState.unitSignal); finally a side-1 caster collects the experience and
// the command ends with actionDone 99.
//
// Spawners (spell targeting for the player, the turn controller for enemy
// units) call SpawnMagicAction: the object at the top of the pool on the
// caster's tile, the aimed tile in actionTargetRow/Column, currentSpell set
// and actionDone 0; then they wait until actionDone is 99.
//
// gState.castFlag is set while a damage or status spell (categories 0, 3
// and 4) is cast, so the caster's allies brace (request 31), and cleared
// when the targets have been served.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr u16 KIND_MAGIC_ACTION = 28;
inline constexpr int SPELL_NAME_WINDOW = 56;
inline constexpr int SPELL_VIEW_LIMIT = 16;

struct MagicAction {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the phase of steps 9 and 100
  u16 param;
  s16 x, y, z;  // the caster's tile in the high bytes of x and z
  u8 servedColumn;
  u8 servedRow;
  u8 counter;  // frames left of the step's wait; stops at 0
  u8 savedViewColumns;
  u8 savedViewRows;
  u8 served;      // targets served
  u8 levelUps;    // levels the caster gained
  u8 cameraRuns;  // 0: the camera move never ran (pool full)
  u8 pad[8];
  BattleUnit* caster;
  GameObject* casterSprite;
};
static_assert(IsObjectView<MagicAction>());

void RunMagicAction(GameObject* o);

// Starts the magic command of `spell` cast from (row, column) at
// (targetRow, targetColumn) as its spawners do. With the pool full the
// command could never run: actionDone is 99 at once and the spare object is
// returned.
GameObject* SpawnMagicAction(int row, int column, int targetRow, int targetColumn, int spell);

// The category of `spell` in SpellEffectTable; -1 (nothing is done to the
// targets) for an id outside the table.
int SpellCategoryOf(int spell);

}  // namespace KS_EDITION_NS
