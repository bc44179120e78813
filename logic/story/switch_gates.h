// The four pressure plates of map 27 and their gates. A gate is a pair of
// tiles one behind the other in a column (rows r and r + 1) that sinks 64
// units so that units can cross. The pressed flags of switches 0..3 are the
// map-event bytes 0..3 (eventStage, eventRow, eventColumn and the byte
// after). `RunSwitchGates` (kind 665) rebuilds at set-up every gate whose
// switch was pressed, then plays each newly pressed switch in turn, lowest
// index first: the swing to its plate, a pan to its gate (switch 2 lowers
// gates 2 and then 3, each with its own pan), the gate lowered by a
// `RunGateLowerer` (kind 664), the camera back, actionCheck cleared. It is
// never freed.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/render/camera_pose.h"
#include "logic/story/switch_event_common.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_GATE_LOWERER = 664;
inline constexpr u16 KIND_SWITCH_GATES = 665;
inline constexpr int XA_GATE = 0x28;
inline constexpr int GATE_SWITCHES = 4;
inline constexpr s16 LOWERED_GATE_TEXTURE = 425;

struct SwitchGates {
  SVECTOR gtePos;
  u16 kind;
  u16 currentSwitch;  // the field before the step counter
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 counter;
  s16 currentGate;
  s16 done[GATE_SWITCHES];
  u8 unused[4];
  CameraPose pose;
  u8 pad[2];
  GameObject* waitingFor;
};
static_assert(IsObjectView<SwitchGates>());
static_assert(offsetof(SwitchGates, pose) == EVENT_POSE_OFFSET);

struct GateLowerer {
  SVECTOR gtePos;
  u16 kind;
  u16 depth;  // the field before the step counter: depth still to go, then the end count
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;  // the gate's top tile: column and row in the high bytes
  s16 speed;
};
static_assert(IsObjectView<GateLowerer>());

// A lowered gate at once: both tiles 64 down (face 0 and the first two
// vertices of face 7), the top texture 425, both cells open at the upper
// tile's height.
void LowerGateTiles(int column, int row);

void RunSwitchGates(GameObject* o);  // kind 665
void RunGateLowerer(GameObject* o);  // kind 664

}  // namespace KS_EDITION_NS
