// The hop of a unit's sprite from one tile to the next where a walk crosses
// a height difference. One jump at a time (UnitJumpState).
//
//   StepUnitJump(sprite, destZ, destX, 0) once at the start: answers 1 when
//   the two tiles have the same height, else 0;
//   StepUnitJump(sprite, 0, 0, 1) once a frame: answers 1 on the last frame,
//   which puts the sprite exactly on the destination (x, destination
//   tile's height, z).
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Positions in 1/256 world unit, y upward.
struct UnitJump {
  u8 frames;
  u16 frame;
  s32 stepX, stepZ;
  s32 verticalSpeed;
  s32 destY, y;
  s32 destZ, z;
  s32 destX, x;
  s32 gravity;
};
extern UnitJump UnitJumpState;

inline constexpr int UNIT_JUMP_GRAVITY = 7000;
// Frames of a jump by height difference 0..4 (height steps); larger
// differences take the entry of 4.
extern const u8 UnitJumpFrames[5];

int StepUnitJump(GameObject* sprite, int destZ, int destX, int mode);

}  // namespace KS_EDITION_NS
