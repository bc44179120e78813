// The floodgate of map 17. A switch plate at (16, 10) opens a gate at row
// 15, columns 6 and 7; water then runs down a channel cut along columns 6
// and 7 from row 14 to row 0. Three objects pass the event on through
// eventStage: 1 (battle flow): the switch (kind 366) swings the camera to
// its plate; 2 (switch): the floodgate (kind 365) pans to the gate, lowers
// the gate's faces while spray flies and spawns the water; 3 (the water,
// kind 368, after 128 frames over the channel): the floodgate waits 32
// frames; 4 (floodgate): the switch eases back to the saved camera (its
// yaw as saved, not unwrapped). Set up with eventStage past 0 the switch
// lays channel, plate and gate at once and both free themselves.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/render/camera_pose.h"
#include "logic/story/switch_event_common.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_FLOODGATE = 365;
inline constexpr u16 KIND_FLOODGATE_SWITCH = 366;
inline constexpr u16 KIND_FLOOD_WATER = 368;
inline constexpr int XA_FLOODGATE = 0x23;
inline constexpr s16 CHANNEL_TEXTURE = 0x0250;
inline constexpr s16 FLOOD_WATER_SPRITE = 451;

struct FloodgateSwitch {
  KS_OBJECT_HEAD;
  s16 frames;
  u8 unused[14];
  CameraPose pose;
  u8 pad[2];
  GameObject* swing;
};
static_assert(IsObjectView<FloodgateSwitch>());
static_assert(offsetof(FloodgateSwitch, pose) == EVENT_POSE_OFFSET);

struct Floodgate {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the sub-steps of the opening
  u16 param;
  s16 x, y, z;
  s16 targetYaw;
  s16 frames;
  s16 speed;  // eighths of a unit a frame
  s16 start[3];  // faces 1, 2, 3 of the gate tile at the start, eighths of a unit
  s16 face[3];   // and now
  s16 sprayFrames;
};
static_assert(IsObjectView<Floodgate>());

struct FloodWater {
  KS_OBJECT_HEAD;
  s16 level;
  s16 layers;
};
static_assert(IsObjectView<FloodWater>());

// The gate's final shape: faces 1 and 2 of both gate tiles 48 units down,
// face 3 16, heights and levels refreshed.
void OpenFloodgate();
// The channel's final shape: rows 0, 1 and 4..14 of columns 6 and 7 one
// level down and open, rows 2 and 3 only their face 1 down.
void CutChannel();

// The water's draws over each channel tile at a level (1..128): level >> 5
// additive ones in colour 256 - level, then, while fewer than two layers
// show, subtractive ones in colour max(level, 32) until two are made.
// Returns how many (at most 4) it wrote.
struct WaterDraw {
  u8 blend;
  u8 colour;
};
int FloodWaterDraws(int level, WaterDraw* out);

void RunFloodgateSwitch(GameObject* o);  // kind 366
void RunFloodgate(GameObject* o);        // kind 365
void RunFloodWater(GameObject* o);       // kind 368

}  // namespace KS_EDITION_NS
