// Screen flashes: one semi-transparent quad over the whole screen whose grey
// changes every frame. The additive kinds brighten the picture, the
// subtractive ones darken it; the fading kinds go from 128 down to 0, the
// rising ones from their start level up past 128. Each builds its quad
// itself, takes it from the frame's quad pool (none once the pool is full,
// and the flash goes on unseen) and never touches effectDone.
//
// Spawner fields (view ScreenFlash): `speed` (0: 4) and, for the rising
// kinds, `level`, the start grey (normally 0).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SUBTRACTIVE_FLASH_FADE = 70;
inline constexpr u16 KIND_SUBTRACTIVE_FLASH_RISE = 71;
inline constexpr u16 KIND_ADDITIVE_FLASH_FADE = 72;
inline constexpr u16 KIND_ADDITIVE_FLASH_RISE = 73;
inline constexpr s16 FLASH_SPRITE = 88;
inline constexpr s16 FLASH_DEFAULT_SPEED = 4;

struct ScreenFlash {
  KS_OBJECT_HEAD;
  s16 speed;  // grey change a frame; 0: 4
  s16 level;  // the grey: 128 at the start of the fading kinds
};
static_assert(IsObjectView<ScreenFlash>());

// This frame's full-screen quad in `grey` with the texture page of `blend`,
// linked at ordering-table entry `entry`; nothing once the pool is full.
void DrawScreenFlash(int blend, int entry, s16 grey);

void RunAdditiveFlashFade(GameObject* o);     // 72
void RunAdditiveFlashRise(GameObject* o);     // 73
void RunSubtractiveFlashFade(GameObject* o);  // 70
void RunSubtractiveFlashRise(GameObject* o);  // 71

}  // namespace KS_EDITION_NS
