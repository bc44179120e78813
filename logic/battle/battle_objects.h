// Handlers of two standing battle objects, as defaults until their owners
// are built: the turn controller (kind 13, turn_controller.cpp) puts the
// camera over the map's centre tile in its first frame (pitch 384, yaw 512,
// zoom 640; a resumed battle keeps its saved camera) and frees itself once
// the battle has an outcome; the unit map
// object (kind 14, unit_map_object.cpp) stays alive, so its unit's
// mapObject stays valid, and answers the requests posted in its unit's cell
// at once (AnswerUnitRequest, command_responder.h).
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_TURN_CONTROLLER = 13;

void RunTurnController(GameObject* o);
void RunUnitMapObject(GameObject* o);

}  // namespace KS_EDITION_NS
