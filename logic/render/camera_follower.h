// The scene camera follower (kind 412, pool slot 2): while a story scene
// runs it eases the map camera toward the scene's yaw and its actor or
// look-at point; in debug mode START skips the scene.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_CAMERA_FOLLOWER = 412;

// One frame of easing `v` toward `t`: an eighth of the distance while that
// is more than 2, then 2 a frame, then the last units at once.
s16 EaseToward(s16 v, s16 t);

void RunCameraFollower(GameObject* o);

}  // namespace KS_EDITION_NS
