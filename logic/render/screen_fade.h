// The screen fade object (kind 369, pool slot 4, held in gState.fadeObject).
// Default until the fades are built: the screen is never dimmed.
#pragma once

#include "editions/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SCREEN_FADE = 369;

// Towards black (Out) or back to the picture (In) by `step` a frame, drawn
// with semi-transparency mode `blend`; both return at once.
void FadeScreenOut(int blend, int step);
void FadeScreenIn(int blend, int step);
void RunScreenFade(GameObject* o);

// The screen tint object (kind 795) once a scene has spawned one, else null.
extern GameObject* gScreenTint;

}  // namespace KS_EDITION_NS
