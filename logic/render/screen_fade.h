// Screen fades and tints: one full-screen quad near the front of the
// ordering table, drawn semi-transparent over the picture.
//
// The fade object (kind 369) lives for the whole run in gState.fadeObject;
// the tint object (kind 795) lives while a scene script wants a grey cast,
// named by gScreenTint. Both keep their own primitives, one set per display
// buffer, and flip `bufferIdx` first thing every frame so the set they fill
// is never the one the previous frame's table still holds.
#pragma once

#include "base/edition.h"
#include "host/gpu/gpu_types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SCREEN_FADE = 369;
inline constexpr u16 KIND_SCREEN_TINT = 795;

// Fade states (the object's step).
enum : u16 {
  FADE_IDLE = 0,
  FADE_SCRIPTED = 5,  // scene scripts write the fields themselves
  FADE_OUT = 6,       // toward fadeTarget, then held there
  FADE_IN = 7,        // toward fadeTarget, then FADE_ENDING
  FADE_ENDING = 8,    // clears the steps, back to idle
};
inline constexpr int FADE_BASE_ENTRY = 1021;  // entry of a fade at depth 0
inline constexpr int FADE_TOP_ENTRY = 1022;

// Kind 369.
struct ScreenFade {
  SVECTOR gtePos;
  u16 kind;
  u16 bufferIdx;
  u16 step;  // the state
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 fadeRate;   // semi-transparency rate: 0 (B+F)/2, 1 B+F, 2 B-F, 3 B+F/4
  s16 fadeDepth;  // the quad goes to entry 1021 + fadeDepth, at most 1022
  u8 fadeColour[3];
  u8 pad;
  s16 fadeTarget[3];
  s16 fadeStep[3];  // signed change per frame
  s16 fadeSemi;     // non-zero: the quad is semi-transparent
  POLY_F4 quad[2];
  DR_MODE opening[2];
  DR_MODE closing[2];
};
static_assert(IsObjectView<ScreenFade>());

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
  POLY_F4 quad[2];
  DR_MODE rateMode[2];
  DR_MODE closing[2];
};
static_assert(IsObjectView<ScreenTint>());

// On the fade object: toward white-level 255 (Out) or back to 0 (In) by
// `step` a frame at semi-transparency rate `rate` (2 darkens, 1 lightens).
// A fade starts from the colour the last one left. All return at once.
void FadeScreenOut(int rate, int step);
void FadeScreenIn(int rate, int step);
void SetFadeDepth(int depth);
void RunScreenFade(GameObject* o);

// On the tint object gScreenTint names (nothing while there is none).
void RaiseScreenTint(int rate, int step);
void LowerScreenTint(int rate, int step);
void RunScreenTint(GameObject* o);

// The screen tint object once a scene has spawned one, else null.
extern GameObject* gScreenTint;

// The entry a fade at `depth` links its quad at: 1021 + depth, at most 1022
// and never below entry 0.
int FadeEntry(int depth);

}  // namespace KS_EDITION_NS
