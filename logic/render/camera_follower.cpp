/*
 * Eases the map camera during a story scene and does nothing outside an event. The first frame
 * records the current yaw as the scene yaw. Later frames ease the yaw toward it, and the look-at
 * term toward the followed actor or, without one, toward the scene's look-at point.
 */
#include "logic/render/camera_follower.h"

#include <cstdlib>

#include "host/start/pad.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"

namespace KS_EDITION_NS {

namespace {

constexpr int kLookAtRaise = 256;  // world units above the look-at point

// Position terms are in geometry units: world / 8, x and z negated.
s16 TargetX(int worldX) { return static_cast<s16>(-(worldX >> 3)); }
// A world y of 0 with no follow offset gives 256 >> 3 = 32.
s16 TargetY(int worldY) { return static_cast<s16>((worldY + gState.followOffset + kLookAtRaise) >> 3); }

s16 Chase(s16 v, s16 t) { return static_cast<s16>(v + ((t - v) >> 3)); }

}  // namespace

// Example: from 0 toward 100 the step is 12. Toward 20 the eighth is 2, so the step is 2. Toward 2
// the value lands at once.
s16 EaseToward(s16 v, s16 t) {
  const int d = t - v;
  const int s = d >> 3;
  if (std::abs(s) > 2) return static_cast<s16>(v + s);
  if (std::abs(d) > 2) return static_cast<s16>(v + (d > 0 ? 2 : -2));
  return t;
}

void RunCameraFollower(GameObject* o) {
  if (!gState.inEvent) return;
  if (gState.debugMode && (gPadPressed & PAD_START)) {
    gState.primary = 15;
    gState.secondary = gState.state3 = gState.state4 = 0;
  }
  SVECTOR& rot = MapCamera.camRot;
  if (o->step == 0) {
    gState.sceneYaw = rot.vy;
    o->step = 1;
  } else {
    rot.vy = EaseToward(rot.vy, gState.sceneYaw);
  }
  SVECTOR& pos = MapCamera.camPos;
  if (const GameObject* actor = gState.followActor) {
    pos.vx = Chase(pos.vx, TargetX(actor->x));
    pos.vz = Chase(pos.vz, TargetX(actor->z));
    pos.vy = Chase(pos.vy, TargetY(actor->y));
  } else {
    pos.vx = EaseToward(pos.vx, TargetX(gState.sceneLookAt[0]));
    pos.vz = EaseToward(pos.vz, TargetX(gState.sceneLookAt[2]));
    pos.vy = EaseToward(pos.vy, TargetY(gState.sceneLookAt[1]));
  }
}

}  // namespace KS_EDITION_NS
