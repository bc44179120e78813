// The sinking platform of map 33: a cross of five tiles round (11, 11)
// sinks one level each time the battle flow raises eventStage, at most ten
// levels. Kind 651 takes the camera and counts the levels; each descent is
// a kind 751 (the rider is the unit on the centre tile) or, in a scene, a
// kind 750 (the rider is the object in its link): the platform sways,
// drops, bounces and settles, carrying its rider, and the final shape comes
// from the saved tiles.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/render/camera_pose.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_PLATFORM_SINK_EVENT = 651;
inline constexpr u16 KIND_PLATFORM_SINK_SCENE = 750;
inline constexpr u16 KIND_PLATFORM_SINK_STEP = 751;
inline constexpr int PLATFORM_TILES = 5;   // four arms, then the centre
inline constexpr int PLATFORM_MAX_LEVELS = 10;
inline constexpr int PLATFORM_CENTRE = 2944;  // x and z of the centre tile's middle

// Kind 651.
struct PlatformSinkEvent {
  SVECTOR gtePos;
  u16 kind;
  s16 countdown;
  u16 step;
  s16 step2;
  s16 counter;
  s16 x, y, z;  // the centre point (x, z)
  s16 levels;   // levels sunk so far
  CameraPose pose;
};
static_assert(IsObjectView<PlatformSinkEvent>());

// Kinds 750 and 751.
struct PlatformSinkStep {
  SVECTOR gtePos;
  u16 kind;
  s16 countdown;  // 128 frames
  u16 step;
  u16 step2;
  s16 phase;      // the sway
  s16 x, y, z;    // the centre point
  s16 speed;      // the fall, from 24
  s16 gravity;    // 4
  s16 fall;       // 0..128, eighths of a geometry unit
  u8 handlerA[66];
  GameObject* rider;  // the record's link field (kind 750)
};
static_assert(IsObjectView<PlatformSinkStep>());
static_assert(offsetof(PlatformSinkStep, rider) == 96);

// The five tiles' records at the start of gWorkBuffer, and back.
void SavePlatformTiles();
void RestorePlatformTiles();
// The platform `levels` levels lower at once (its tops, first sides and the
// arms' lower side vertices).
void ApplyPlatformSink(int levels);

void RunPlatformSinkEvent(GameObject* o);  // 651
void RunPlatformSinkStep(GameObject* o);   // 750, 751

}  // namespace KS_EDITION_NS
