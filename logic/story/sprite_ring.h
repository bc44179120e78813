// A ring of 43 flame sprites laid round an actor one a frame while the
// camera shakes (303); the flames themselves (304 on the ring, pulled in
// while eventStage is 1 and faded out once it is 2; 661 standing still, as
// map 38's set-up places them); and a camera that flies round a point for
// 64 + 448 frames and gives the view back (673). The actor scripts spawn
// 303 and 673 with SPAWN_LINKED.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/piece_fields.h"
#include "logic/render/camera_pose.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SPRITE_RING = 303;
inline constexpr u16 KIND_RING_SPRITE = 304;
inline constexpr u16 KIND_STILL_FLAME = 661;
inline constexpr u16 KIND_CAMERA_ORBIT = 673;

inline constexpr int RING_SPRITES = 43;
inline constexpr int RING_RADIUS = 1024;
inline constexpr int RING_INNER_RADIUS = 768;
inline constexpr int RING_ANGLE_STEP = 96;
inline constexpr int RING_FADE_START = 128;  // the colour level a fade starts from, 4 less a frame
inline constexpr u16 ORBIT_SOUND = 0x354;
inline constexpr int ORBIT_APPROACH_FRAMES = 64;
inline constexpr int ORBIT_END_COUNT = 512;  // the counter that ends the circling (448 frames)
inline constexpr int ORBIT_RETURN_FRAMES = 64;

// Kind 303: its position is the ring's centre.
struct SpriteRing {
  KS_OBJECT_HEAD;
  s16 angle;       // of the next sprite
  s16 savedCamY;   // camPos.vy when the ring started
  u8 handlerA[68];
  GameObject* link;  // the actor's sprite
};
static_assert(IsObjectView<SpriteRing>());
static_assert(offsetof(SpriteRing, link) == 96, "the link field");

// Kinds 304 and 661: drawn objects.
struct RingSprite {
  SVECTOR gtePos;
  u16 kind;
  u16 countdown;  // the start delay, later the fade's colour level
  u16 step;
  u16 step2;
  u16 animState;
  s16 x, y, z;
  s16 centreX, centreY, centreZ;
  s16 right;
  s16 bottom;
  s16 radius;
  s16 ringAngle;
  u8 handlerB[2];
  KS_PIECE_DRAWING;
  u8 handlerF[48];
};
KS_CHECK_DRAWN_VIEW(RingSprite);
static_assert(sizeof(RingSprite) == OBJECT_SIZE);

// Kind 673: the eye is its position, the aim point the CameraAim words.
struct CameraOrbit {
  SVECTOR gtePos;
  u16 kind;
  u16 counter;  // frames of the approach and the circling, then of the return
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 aimX, aimY, aimZ;
  s16 angle;
  s16 radius;
  s16 radiusPhase;
  CameraPose pose;
  u8 handlerA[46];
  GameObject* anchor;  // the record's link field: the sprite the camera follows
};
static_assert(IsObjectView<CameraOrbit>());
static_assert(offsetof(CameraOrbit, aimX) == offsetof(CameraAim, aimX));
static_assert(offsetof(CameraOrbit, anchor) == 96, "the link field");

void RunSpriteRing(GameObject* o);   // 303
void RunRingSprite(GameObject* o);   // 304, 661
void RunCameraOrbit(GameObject* o);  // 673

}  // namespace KS_EDITION_NS
