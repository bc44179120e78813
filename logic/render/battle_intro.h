// The battle intro (kind 597, spawned by the battle entry at a new battle's
// start): for about three seconds it swings the camera down from straight
// above while it turns, slides the stage's name box in and out, shows
// "Begin Battle", then eases the camera into the stage's start quadrant at
// the standard pitch and distance. It holds battleEventBusy and uiBusy
// while it runs; at its end it clears both and gInputLocked, which hands
// the battle to the player. Circle or cross (gPadPressed, which the lock
// does not blank) shortens either box.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Subtracted from the pitch and yaw before every step of the intro; 0
// outside it.
extern s16 introPitchSpeed;
extern s16 introYawSpeed;
// The yaw the intro ends on: the start quadrant's centre, the short way round.
extern s16 introTargetYaw;

struct BattleIntro {
  KS_OBJECT_HEAD;
  u8 countdown;
};
static_assert(IsObjectView<BattleIntro>());

void RunBattleIntro(GameObject* o);

}  // namespace KS_EDITION_NS
