// The scene camera follower (kind 412, pool slot 2).
#pragma once

#include "editions/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_CAMERA_FOLLOWER = 412;

// Moves the map camera after the scene's actor or look-at point while a
// story scene runs.
void RunCameraFollower(GameObject* o);

}  // namespace KS_EDITION_NS
