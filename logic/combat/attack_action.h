// The attack command (kind 21): one weapon attack from the camera move to
// the return of control. It turns the striker toward the target, marks the
// units that support the strike, has the striker's unit strike, applies the
// damage, lets the target strike back when the striker stands in its reach,
// hands the earned experience to the side-1 unit that earned it, and ends
// with actionDone 99. It animates nothing itself: it posts requests in the
// units' tile cells and waits for effectDone and unitSignal.
//
// The spawner (turn controller, chest dialog) puts the striker's tile in the
// object's tile bytes and the target's in actionTargetRow/Column; commands
// are spawned at the top of the pool, after the objects they wait on.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr u16 KIND_ATTACK_ACTION = 21;
inline constexpr int EXPERIENCE_MESSAGE_FRAMES = 50;

// What a strike did to the unit it struck.
enum StrikeOutcome : u8 { STRIKE_HURT = 1, STRIKE_UNHARMED = 2, STRIKE_DEFEATED = 3 };

struct AttackAction {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the phase of steps 8 and 99
  u16 param;
  s16 x, y, z;  // the striker's tile in the high bytes of x and z
  u8 counter;   // frames left of the step's wait; stops at 0
  u8 savedViewColumns;
  u8 savedViewRows;
  u8 countered;   // the target struck back
  u8 levelUps;    // levels the collecting unit gained
  u8 cameraRuns;  // 0: the camera move never ran (pool full)
  u8 pad[2];
  BattleUnit* striker;
  BattleUnit* target;
  GameObject* strikerSprite;
  GameObject* targetSprite;
  GameObject* collectorSprite;  // the unit that collected the experience
};
static_assert(IsObjectView<AttackAction>());

void RunAttackAction(GameObject* o);

// One strike of `striker` on `unit`: the damage taken off its health, its
// shown statistics recomputed, the amounts stashed for the pop-up, a pop-up
// (kind 32) on actionTargetRow/Column and a camera shake (kind 24), then
// effectDone 0 and the unit's reaction posted in its cell.
StrikeOutcome StrikeUnit(BattleUnit* striker, BattleUnit* unit);

}  // namespace KS_EDITION_NS
