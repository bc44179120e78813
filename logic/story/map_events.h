// The map events of a battle map. SetUpMapEvents spawns the current map's
// event objects (by mapNum, some only outside the event-scene states); the
// battle set-up and the event-scene set-up call it once per map. The events
// and the battle flow then talk through gState.mapEventBytes (the
// MAP_EVENT_* entries of game_state.h). Event kinds built elsewhere are
// spawned by number.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_STEP_EVENT_STAGE = 753;
inline constexpr u16 KIND_EVENT_MARKER = 755;

// The camera-distance easer (kind 277) of the last set-up.
extern GameObject* gCameraDistanceEaser;

// Primary states 4, 16, 17 and 25: a story scene plays on the map.
bool IsEventSceneState(u32 primary);
void SetUpMapEvents();

// Kind 753: eventStage + 1, then frees itself.
void StepEventStage(GameObject* o);
// Kind 755: a marker whose link names an object the rising land carries;
// it does nothing itself.
void RunEventMarker(GameObject* o);

}  // namespace KS_EDITION_NS
