// The unit map object (kind 14): one per unit on a battle map. It owns the
// unit's sprite object, keeps the unit's TileUnitMap cell, plays its
// animations, walks and flies it, plays its actions and reactions and takes
// it off the map when it falls. It decides nothing about the battle: the
// commanders post a request code (TileRequest, stage_grids.h) in the
// TileCommand cell of the unit's tile and poll the handshake words.
//
// Posting a command: set the words the exchange needs (effectDone := 0,
// gState.unitSignal := 0), then write the code (and its argument) into the
// cell of the tile the unit's sprite stands on. An idle unit takes it on its
// next frame; a busy one leaves it waiting in the cell. Codes it does not
// know (0, 4, 14-16, 18-20, 27, above 32) stay in the cell untouched.
//
// What the commanders wait for:
//   walk (6)          effectDone 1 once the unit stands on the destination
//   return (9)        nothing: the unit is back on the path's origin at once
//   facing (7)        the unit shows gState.unitSignal while actionDone is 0;
//                     actionDone 1 keeps it, 2 restores the old facing
//   melee (5)         effectDone 1 when the swing lands, unitSignal 1 after
//                     the recovery
//   shot (10)         the projectile sets effectDone and unitSignal 1
//   cast (8)          effectDone 1 for one frame when the cast animation
//                     ends, then 2 (the release point)
//   hit (1), no damage (2)          effectDone 1 when the reaction ends
//   spell hit (13), spell defeat (12), character spell defeat (24): the
//                     caster clears effectDone before it starts the spell's
//                     effect and posts the code; the unit only reads the
//                     word, so an effect that ended (or never ran) before
//                     the unit's first frame still ends its wait
//   defeat (3)        removal once the vanish (131) has set effectDone
//   character defeat (23, 24) -> the farewell: effectDone 1 and unitSignal 1
//                     when the unit has left, stays down or was replaced
//   push (17)         effectDone 1 at the push, unitSignal 1 at the end
//   poses (29, 30)    effectDone 1 when the animation has played; 29 holds
//                     until the cell's argument is set to 0
//   brace (31)        returns to idle once gState.castFlag is 0
//   talk (32)         ShowUnitTalk; mapEventBytes[24] 1 when it is over
//   level-up (21)     the unit's glow (380) sets effectDone 1 when it ends,
//                     at once when it cannot run
//   struck (28), remove (22): no handshake word
// Code 25 is read only when the object spawns: the unit appears hidden.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"

namespace KS_EDITION_NS {

struct BattleUnit;

// States of UnitMapObject::step (11 and 14 are not used).
enum UnitState : u16 {
  UNIT_SPAWN = 0,
  UNIT_IDLE = 1,
  UNIT_WALK = 2,
  UNIT_TAKE_FACING = 3,
  UNIT_CHOOSE_FACING = 4,
  UNIT_SPELL_HIT = 5,
  UNIT_CAST = 6,
  UNIT_DEFEAT = 7,
  UNIT_MELEE = 8,
  UNIT_GUARD = 9,
  UNIT_HIT = 10,
  UNIT_SHOOT = 12,
  UNIT_SPELL_DEFEAT = 13,
  UNIT_PUSH = 15,
  UNIT_LEVEL_UP = 16,
  UNIT_REMOVE = 17,
  UNIT_HIT_DOWN = 18,
  UNIT_SPELL_DOWN = 19,
  UNIT_FAREWELL = 20,
  UNIT_PUSH_CAMERA = 21,
  UNIT_STRUCK = 22,
  UNIT_POSE_HOLD = 23,
  UNIT_POSE = 24,
  UNIT_BRACE = 25,
  UNIT_STATE_COUNT = 26,
};

// Animation indexes (even; the odd entry after each is its back view).
enum UnitAnim : u8 {
  ANIM_IDLE = 0,
  ANIM_HIT = 2,
  ANIM_GUARD = 4,
  ANIM_WALK = 6,
  ANIM_CROUCH = 8,
  ANIM_LANDING = 10,
  ANIM_SWING = 12,
  ANIM_RECOVERY = 14,
  ANIM_CAST = 16,
  ANIM_STAGGER = 18,
  ANIM_BRACE = 20,
  ANIM_CELEBRATE = 22,
  ANIM_PUSH = 24,
  ANIM_LONG_SHOT = 26,
  ANIM_LONG_RECOVERY = 28,
};

// The kind-14 handler (declared with the other standing objects in
// battle_objects.h): once a frame, the state's code, the mover, the
// camera-relative flags, the animation and the drawing.
void RunUnitMapObject(GameObject* o);

// The movers of the unit's sprite (its `step` is their step), run every
// frame after the state's code; each acts only while the sprite is away from
// its destination and sets `arrived` when a step or leg is complete. The
// flight reads the unit object's pathIndex to know its last leg.
void StepUnitWalk(GameObject* sprite, GameObject* unitObject);
void StepUnitFlight(GameObject* sprite, GameObject* unitObject);

// The portrait, line and next sub-step a fallen story character's farewell
// chooses (state 20); it counts mapEventBytes[19] and sets [18] as the rules
// say. `next`: 98 leave, 96 stay down, 7 turn into an enemy, 2..6 a second
// line first, 99 no talk (the unit leaves after 10 frames). `lower`: the
// talk is in the lower box (slot 1, layout 2). `sound`: a word to issue
// first, or 0.
struct FarewellTalk {
  s16 portrait;
  s16 line;
  u16 next;
  bool lower;
  u16 sound;
};
FarewellTalk ChooseFarewellTalk(const BattleUnit& unit);

// The talk a map talk (code 32) starts for the unit: none (`talk` false)
// for characters 0, 13..20 and above 24; character 21 also sets
// mapEventBytes[18].
struct MapTalk {
  bool talk;
  u8 characterId;
  s16 portrait;
  s16 line;
};
MapTalk ChooseMapTalk(const BattleUnit& unit);

}  // namespace KS_EDITION_NS
