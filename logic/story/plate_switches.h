// The pressure plates of maps 11, 26 and 29 and the event camera swing.
//
// When the battle flow reports a unit on the plate (eventStage 1), the
// switch takes the camera (battleEventBusy), swings it to the plate, sinks
// the plate one level, hands over to the drawbridge (eventStage 2), waits
// for the bridge to land (eventStage 3), eases back the short way and gives
// the camera and actionCheck back. A switch set up with eventStage already
// past 0 frees itself at once: the drawbridge lays the final shape then.
//
// The swing (kind 346) is its own object, spawned at a point of a plate or
// lever tile also by other events: it turns the camera to yaw 1536, pitch
// 384, distance 384 over 48 frames (the yaw masked into 0..4095 first, so it
// turns the shorter way of the masked value), sinks its tile's top one level
// in 4 frames, waits 32 frames and reaches step 99, where its spawner sees
// it before it frees itself. It never gives the camera back.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/render/camera_pose.h"
#include "logic/story/switch_event_common.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_PLATE_SWITCH_26 = 347;
inline constexpr u16 KIND_PLATE_SWITCH_29 = 352;
inline constexpr u16 KIND_BRIDGE_PLATE_SWITCH = 399;  // map 11: swings the camera itself

// The streamed tracks of the plate: prepared when the swing starts, played
// when the plate sinks.
inline constexpr int XA_PLATE = 0x21;

struct CameraSwing {
  KS_OBJECT_HEAD;
  s16 frames;
  s16 sinkFrames;
  s16 targetYaw;
};
static_assert(IsObjectView<CameraSwing>());

// Kinds 347, 352 and 399 share one layout.
struct PlateSwitch {
  KS_OBJECT_HEAD;
  s16 frames;
  s16 sinkFrames;
  s16 targetYaw;
  u8 unused[10];
  CameraPose pose;
  u8 pad[2];
  GameObject* swing;
};
static_assert(IsObjectView<PlateSwitch>());
static_assert(offsetof(PlateSwitch, pose) == EVENT_POSE_OFFSET);

// The plate tile of a map with a plate switch (11, 26, 29); false elsewhere.
bool PlateTileOf(int map, int* row, int* column);

void RunEventCameraSwing(GameObject* o);  // kind 346
void RunPlateSwitch(GameObject* o);       // kinds 347 (map 26) and 352 (map 29)
void RunBridgePlateSwitch(GameObject* o); // kind 399 (map 11)

}  // namespace KS_EDITION_NS
