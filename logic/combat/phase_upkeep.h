// The upkeep at the start of each side's phase (kind 592) and the status
// delay the magic action leaves behind (kind 7).
//
// The upkeep clears the side's one-phase level bonuses, heals its units on
// healing ground (terrain 7), lets bound units try to break free, takes
// 2500 health from each unit under the counter status, and on battle maps
// 14 and 23 brings enemy reinforcements. Each unit it serves gets the
// camera, a sound and an effect in turn; it ends with actionDone 99 like a
// battle command.
//
// The turn controller calls SpawnPhaseUpkeep(side) at the start of a side's
// phase (unless a map-event flag suspends it) and waits until actionDone is
// 99.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr u16 KIND_STATUS_DELAY = 7;
inline constexpr u16 KIND_PHASE_UPKEEP = 592;
inline constexpr int STATUS_DELAY_FRAMES = 69;
inline constexpr u8 HEALING_TERRAIN = 7;
inline constexpr s16 HEALING_GROUND_AMOUNT = 3000;
inline constexpr s16 COUNTER_STATUS_LOSS = 2500;

struct PhaseUpkeep {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;  // the phase of the serving steps
  u16 side;   // the side whose phase begins (the record's param word)
  s16 x, y, z;
  u8 cameraMoves;  // camera moves and focuses made
  u8 counter;      // frames left of the step's wait; stops at 0
  u8 unused;
  u8 cameraRuns;   // 0: the first camera move never ran (pool full)
  u8 creationFailed;  // a reinforcement could not be created
  u8 spriteWait;      // frames waited for a new unit's sprite
  u8 pad[2];
  BattleUnit* created;  // the reinforcement being shown
};
static_assert(IsObjectView<PhaseUpkeep>());

// Kind 7: the unit's id; after 69 frames the unit's counter status is set
// (poisonCounter 1), unless its record has been freed or reused meanwhile.
// When the pool has no room for it, the magic command sets the status at
// once.
struct StatusDelay {
  KS_OBJECT_HEAD;
  u8 counter;
  u8 unitId;
};
static_assert(IsObjectView<StatusDelay>());

void RunPhaseUpkeep(GameObject* o);
void RunStatusDelay(GameObject* o);

// The upkeep of `side`'s phase at the top of the pool, with actionDone 0.
// With the pool full it could never run: actionDone is 99 at once and the
// spare object is returned.
GameObject* SpawnPhaseUpkeep(int side);

}  // namespace KS_EDITION_NS
