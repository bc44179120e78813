// The rising land and ramps of map 15. In a story scene kind 89 takes over
// the terrain drawing: the rows beyond 11 slide in along x over a sea
// surface (kind 299) while spray flies and the camera flies along, and the
// objects that kind-755 markers name ride on the sliding land; then two
// ramps (kind 364) rise a block at a time and the camera goes back to the
// scene. Outside the scenes the map's set-up builds the ramps at once
// (RaiseRamp).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/camera_pose.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_RISING_LAND = 89;
inline constexpr u16 KIND_SEA_SURFACE = 299;
inline constexpr u16 KIND_RAMP_RISE = 364;
inline constexpr s16 RAMP_TOP_TEXTURE = 0x019E;
inline constexpr int RAMP_SPRITE_SLOT = 163;  // 163..165: stretched copies of 414, 553, 553

// Kind 89: the eye is the position and the aim point the three words after
// it (CameraAim); `shift` is the far rows' slide, `frames` a start delay
// when negative.
struct RisingLand {
  SVECTOR gtePos;
  u16 kind;
  s16 counter;  // frames of the current sub-step
  u16 step;
  s16 step2;  // sub-step
  u16 param;
  s16 x, y, z;
  s16 aimX, aimY, aimZ;
  s16 shift;
  s16 frames;
  s16 sprayFrames;
  s16 rampYaw;
  u8 handlerA[58];
  GameObject* link;  // the record's link field (a scene's SPAWN_LINKED)
  GameObject* sea;
  GameObject* follow;
  GameObject* ramp;
  CameraPose pose;
};
static_assert(IsObjectView<RisingLand>());
static_assert(offsetof(RisingLand, aimX) == offsetof(CameraAim, aimX) && offsetof(RisingLand, link) == 96);

// Kind 364: the ramp's column and row as whole tile numbers in x and z.
struct RampRise {
  KS_OBJECT_HEAD;
  s16 growth;  // 0..32: the block growing now
  s16 blocks;  // blocks risen; then the shake's remaining frames
  s16 delay;
};
static_assert(IsObjectView<RampRise>());

// The ramp block drawn while it rises.
extern const MapTile kRampBlockTemplate;

// Builds the ramp of one column at once: rows 11 to 8 of the column raised
// (top 3 levels, its first side 2) with the ramp's top texture.
void RaiseRamp(int column);

// The slide's last easing: (s - 1) + (-(s - 1) >> 4), so 100 gives 92 and
// 1 gives 0.
int EaseLandShift(int shift);
// The next value of the slide: 8 less while it is 512 or more, 4 less while
// 64 or more, then EaseLandShift.
int NextLandShift(int shift);

void RunRisingLand(GameObject* o);  // 89
void RunSeaSurface(GameObject* o);  // 299
void RunRampRise(GameObject* o);    // 364

}  // namespace KS_EDITION_NS
