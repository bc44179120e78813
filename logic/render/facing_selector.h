// The facing selector (kind 16): after a move the player chooses the
// direction the unit faces. Four pulsing arrows lie on the ground around
// the unit; the d-pad picks one, relative to the camera's quadrant.
//
// The spawner sets `unit` and clears actionDone; the selector keeps the
// facing shown in gState.unitSignal (0, 1024, 2048 or 3072) and answers
// actionDone 1 (circle: confirmed) or 2 (cross: cancelled), freeing itself.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "base/types.h"

namespace KS_EDITION_NS {

struct BattleUnit;

inline constexpr u16 KIND_FACING_SELECTOR = 16;

struct FacingSelector {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;  // the unit sprite's position, y raised by 128
  u16 pulsePhase;
  u8 unused[6];
  BattleUnit* unit;  // set by the spawner
};
static_assert(IsObjectView<FacingSelector>());

// The arrow radii of one frame: the selected arrow's far and near corners,
// then the others'.
struct ArrowRadii {
  int farSelected, nearSelected, farOther, nearOther;
};

// One ground arrow around the selector toward `direction`, through the
// scratch record `scratch`.
void DrawFacingArrow(const GameObject* selector, GameObject* scratch, int direction, int selected,
                     const ArrowRadii& radii);
void RunFacingSelector(GameObject* o);
// The selectors' d-pad: a newly pressed up, right, down or left (the last
// of these wins) sets gState.unitSignal to that direction turned by the
// camera's quadrant.
void SteerFacingChoice();
// The four pulsing arrows around `selector`, the one of gState.unitSignal
// selected; the pulse phase advances by 512 a call.
void DrawFacingArrows(const GameObject* selector, u16* pulsePhase);

}  // namespace KS_EDITION_NS
