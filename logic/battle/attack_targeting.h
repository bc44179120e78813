// The attack targeting (kind 15, RunAttackTargeting): spawned by the command
// menu's Attack with the acting unit's tile in the high bytes of x and z.
// It marks the unit's attack range (layer 0), lets the player put the map
// cursor on a target and shows a confirmation with both units' panels and
// portraits; a confirmed attack starts the attack action (kind 21). A
// treasure chest in range (any marked value, the unit's own 255 included)
// is confirmed in the chest window and opened by the examine action (kind
// 567). Cancelling the confirmation marks the range again and gives the
// cursor back.
//
// actionDone: 1 cancelled, 2 an action was started, 99 set by the action
// when it has finished (the object frees itself then).
// Windows: 29 the acting unit's panel, 30 the target's, 26 the chest
// window, boxes 65 and 66 with the portraits (kind 8).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr int ACTING_PANEL_WINDOW = 29;
inline constexpr int CHEST_CONFIRM_WINDOW = 26;
inline constexpr int TARGET_RANGE_LAYER = 0;
inline constexpr int TARGET_MARK_LAYER = 1;
inline constexpr int TARGET_CHOSEN_LAYER = 6;

enum AttackTargetingStep : u16 {
  TARGETING_MARK = 0,
  TARGETING_CHOOSE = 1,
  TARGETING_CANCELLED = 2,
  TARGETING_CONFIRM_ATTACK = 3,
  TARGETING_CHEST_TITLE = 4,
  TARGETING_CONFIRM_CHEST = 5,
  TARGETING_WAIT_ACTION = 99,
};

void RunAttackTargeting(GameObject* o);  // kind 15

}  // namespace KS_EDITION_NS
