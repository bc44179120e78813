// The screen fade object (kind 369, pool slot 4, held in gState.fadeObject).
// Default until the fades are built: the screen is never dimmed.
#pragma once

#include "editions/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SCREEN_FADE = 369;

inline constexpr u16 KIND_SCREEN_TINT = 795;

// Kind 795: the full-screen grey tint of the scene scripts.
struct ScreenTint {
  SVECTOR gtePos;
  u16 kind;
  u16 bufferIdx;  // display buffer of this frame's primitives
  u16 step;       // 1 raising, 2 lowering, 3 ending
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 tintRate;   // semi-transparency rate of the quad
  s16 fadeLevel;  // grey level 0..255
  s16 tintStep;   // change per frame
  s16 tintTarget;  // 255 or 0
};
static_assert(IsObjectView<ScreenTint>());

// Towards black (Out) or back to the picture (In) by `step` a frame, drawn
// with semi-transparency mode `blend`; both return at once.
void FadeScreenOut(int blend, int step);
void FadeScreenIn(int blend, int step);
void RunScreenFade(GameObject* o);

// The screen tint object (kind 795) once a scene has spawned one, else null.
extern GameObject* gScreenTint;

}  // namespace KS_EDITION_NS
