// The effect kinds the unit map object spawns at its sprite (or on its
// tile). The hit and defeat effects (201, 202, 205, 131) and the dissolve
// (62) are hit_effects.h's and unit_glows.h's; the level-up glow (380) and
// the transformation glow (732) are glow_family.h's; the facing spray (382)
// is sprays.h's, the charge emitter (285) projectile_particles.h's, and the
// debris burst of a falling flagged unit (685) and the sparkle rings of a
// striking unit (760) are debris_waves.h's.
#pragma once

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/effects/hit_effects.h"
#include "logic/effects/unit_glows.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_CAST_AURA = 285;            // ends when it sees effectDone 1
inline constexpr u16 KIND_LEVEL_UP_EFFECT = 380;      // the unit-event glow; sets effectDone 1
inline constexpr u16 KIND_WEAPON_EFFECT = 382;        // unit types 125 and 130
inline constexpr u16 KIND_FLAGGED_FLASH_BURST = 685;  // 205 for the flagged unit types
inline constexpr u16 KIND_TRANSFORMATION = 732;       // until gState.transformDone
inline constexpr u16 KIND_WEAPON_EFFECT_B = 760;      // unit types 49 and 109

}  // namespace KS_EDITION_NS
