// The effect trigger: one effect kind started by hand in a running battle,
// to watch it. KS_EFFECT=KIND[@ROW,COLUMN] (read once) arms it for the run;
// tools arm it with ArmEffectTrigger. Once a battle's turn controller
// (kind 13) stands, the trigger, before a frame's object pass:
//   - writes every present unit into its tile's TileUnitMap cell and shows
//     it (until the unit map objects keep the map, nothing else does); a
//     unit's tile is its sprite's, or its map object's while it has none;
//   - clears effectDone, aims actionTargetRow/Column at the tile (without a
//     tile: the lowest-id unit's) and fills targetList with the units
//     within 3 tiles of it (row by row);
//   - spawns KIND on the tile (its x and z high bytes).
// It follows that object until it is freed (an object it turns into is
// followed on) and, when armed by the switch, spawns it again 60 frames
// later.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int EFFECT_TRIGGER_REACH = 3;
inline constexpr int EFFECT_TRIGGER_PAUSE = 60;

enum class EffectTriggerEvent { kSpawned, kDone, kEnded };
// Told of each event: the kind spawned and its tile.
using EffectTriggerObserver = void (*)(EffectTriggerEvent event, int kind, int row, int column);
extern EffectTriggerObserver gEffectTriggerObserver;

// Parses "KIND" or "KIND@ROW,COLUMN" (kind 2..803, row and column 0..63);
// false for anything else.
bool ParseEffectTrigger(const char* text, int* kind, int* row, int* column, bool* tileGiven);
// Arms the trigger by hand; `repeat` spawns again 60 frames after each end.
void ArmEffectTrigger(int kind, int row, int column, bool tileGiven, bool repeat);
void DisarmEffectTrigger();

// The frame driver's calls: before the object pass (spawns when due) and
// after it (notices effectDone 1 and the end of the object).
void RunEffectTrigger();
void WatchEffectTrigger();

}  // namespace KS_EDITION_NS
