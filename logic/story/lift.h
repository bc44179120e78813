// The lift of map 19: two platforms in column 19, at rows 3 and 12; when one
// rises three levels (48 units) the other sinks as much. A request through
// eventStage (1 or 2) starts a ride (kind 356 or 355): the camera goes to
// the lead platform, it moves, the camera goes to the other, it moves, the
// camera comes back and eventStage returns to 0. The controller (kind 357)
// owns the platforms (kind 358) and keeps in eventRow / eventColumn which
// of them is up, so that a reloaded map shows them as they were. Platforms
// move only on their ride's `go` handshake, never on eventStage. Kind 354
// is a lever that turns the PC extension buttons into requests.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/render/camera_pose.h"
#include "logic/story/switch_event_common.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_LIFT_LEVER = 354;
inline constexpr u16 KIND_LIFT_RIDE_B_FIRST = 355;  // eventStage 2: platform B leads
inline constexpr u16 KIND_LIFT_RIDE_A_FIRST = 356;  // eventStage 1: platform A leads
inline constexpr u16 KIND_LIFT_CONTROL = 357;
inline constexpr u16 KIND_LIFT_PLATFORM = 358;
inline constexpr int XA_LIFT = 0x26;
inline constexpr int LIFT_COLUMN = 19;
inline constexpr int LIFT_ROW_A = 3;
inline constexpr int LIFT_ROW_B = 12;
inline constexpr int LIFT_TRAVEL = 48;

struct LiftControl {
  KS_OBJECT_HEAD;
  u8 unused[8];
  GameObject* platformA;  // row 3
  GameObject* platformB;  // row 12
};
static_assert(IsObjectView<LiftControl>());

struct LiftPlatform {
  KS_OBJECT_HEAD;
  s16 down;         // 0: the next move raises the tile; 1: lowers it
  s16 go;           // set by the ride; cleared when the move is done
  s16 progress[3];  // face 0, face 1, the face-2 group: 8.8 fixed point
  s16 rate[3];
  s16 applied[3];   // whole units applied, times 256
};
static_assert(IsObjectView<LiftPlatform>());

struct LiftRide {
  KS_OBJECT_HEAD;
  s16 leadYaw;
  s16 otherYaw;
  s16 frames;
  u8 unused[10];
  CameraPose pose;
  u8 pad[2];
  GameObject* leadPlatform;   // moved first
  GameObject* otherPlatform;  // moved second
};
static_assert(IsObjectView<LiftRide>());
static_assert(offsetof(LiftRide, pose) == EVENT_POSE_OFFSET);

void RunLiftControl(GameObject* o);   // kind 357
void RunLiftPlatform(GameObject* o);  // kind 358
void RunLiftRide(GameObject* o);      // kinds 355 and 356
void RunLiftLever(GameObject* o);     // kind 354

}  // namespace KS_EDITION_NS
