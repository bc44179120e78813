// Stage events: the scripted moments at the start of a phase. The turn
// controller spawns kind 585 (RunStageEvents) at the start of every player
// phase and kind 587 (RunEnemyPhaseEvents) at the start of every enemy
// phase, each time with mapEventBytes[23] set. The object picks at most one
// event by map, turn and a few conditions, plays its script (lines spoken
// through the talk object, kind 586, units deployed or created, map events
// started), then clears mapEventBytes[23] and battleEventBusy and frees
// itself. Both free themselves at once when the battle has an outcome.
//
// A line whose speaker is not on the map is skipped: nothing is shown and
// mapEventBytes[24] is set, so the script goes on.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_STAGE_EVENTS = 585;
inline constexpr u16 KIND_ENEMY_PHASE_EVENTS = 587;
inline constexpr int NO_STAGE_EVENT = 0;

struct StageEvent {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;   // 0 decide, 10..29 the event, 99 end
  u16 step2;  // the script's position
  u16 param;
  s16 x, y, z;
  u8 timer;
  u8 talked;       // a line of this script has been started
  u8 rememberedRow;  // event 16: the new unit's row; the changed unit's tile
  u8 speakerRow;
  u8 speakerColumn;
  u8 waiting;      // frames left of a wait
  u8 transformWait;  // event 16: the transformation's line is running
  u8 pad;
};
static_assert(IsObjectView<StageEvent>());

// The player-phase and enemy-phase event of the current map and turn, or
// NO_STAGE_EVENT. The enemy-phase choice on map 26 sets mapEventBytes[19]
// to 2 when it picks its event.
int ChoosePlayerPhaseEvent();
int ChooseEnemyPhaseEvent();

// Rows {row, column, line-up slot, level, last creation argument} of the
// enemies that arrive on map 38.
struct ReinforcementRow {
  u8 row, column, slot, level, expShift;
};
extern const ReinforcementRow EnemyPhaseReinforcements[6];
// Places one reinforcement row: from its tile down the column to row 15,
// then the next column from row 0, on the first tile without a unit whose
// terrain is below 3; the search ends at the map's last column. False when
// no tile was found (nothing is placed).
bool PlaceReinforcement(const ReinforcementRow& r);

void RunStageEvents(GameObject* o);
void RunEnemyPhaseEvents(GameObject* o);

}  // namespace KS_EDITION_NS
