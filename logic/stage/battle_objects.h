// Handlers of two standing battle objects: the turn controller (kind 13,
// turn_controller.cpp, a default until its owner is built) puts the camera
// over the map's centre tile in its first frame (pitch 384, yaw 512, zoom
// 640; a resumed battle keeps its saved camera) and frees itself once the
// battle has an outcome; the unit map object (kind 14) is
// unit_map_object.h's.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_TURN_CONTROLLER = 13;

void RunTurnController(GameObject* o);
void RunUnitMapObject(GameObject* o);

}  // namespace KS_EDITION_NS
