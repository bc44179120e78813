// Placement helpers shared by scene objects, map events and battle effects;
// the turn-event step object; the kinds whose handlers do nothing.
#pragma once

#include "base/edition.h"
#include "host/gte/gte_types.h"
#include "logic/core/game_object.h"
#include "logic/stage/map_tiles.h"

namespace KS_EDITION_NS {

// A new object of `kind` at the source's x, y, z (the pool's dummy object,
// filled all the same, when the pool is full).
GameObject* SpawnAt(const GameObject* source, u16 kind);
// A new object of `kind` at a world point (the pool's dummy, filled all
// the same, when the pool is full).
GameObject* SpawnAtPoint(u16 kind, int x, int y, int z);
// Moves the object onto the unit standing on its own tile and returns that
// unit's drawing object. With no unit there the object stays where it is
// and the dummy object is returned, so a caller's writes go nowhere.
GameObject* SnapToUnit(GameObject* o);
// y = length x sin(elevation); the rest, length x cos(elevation), split by
// heading into x (cos) and z (sin); 12-bit angles, pad 0.
SVECTOR* VectorFromAngles(SVECTOR* out, int length, int elevation, int heading);
// A debug number display; nothing is shown on the PC.
void DebugShowNumber(int column, int row, int value);

inline constexpr u16 KIND_TURN_EVENT_STEP = 590;
// Kind 590: the turn controller sets turnHookBusy, spawns one and waits for
// it. On maps 13 and 33 it raises eventStage by one and waits for the map's
// event to clear eventBusy; elsewhere it lets go on its second call.
void RunTurnEventStep(GameObject* o);

// Kinds that exist but do nothing: the camera-distance easer the map-event
// set-up spawns (nothing ever starts it), a debug object, a debug tuner that
// answers only to pad bits the PC never sets, and an empty handler.
inline constexpr u16 KIND_CAMERA_DISTANCE_EASER = 277;
inline constexpr u16 KIND_DEBUG_OBJECT = 391;
inline constexpr u16 KIND_DEBUG_TUNER = 674;
inline constexpr u16 KIND_EMPTY_HANDLER = 688;
void RunNoEffect(GameObject* o);

}  // namespace KS_EDITION_NS
