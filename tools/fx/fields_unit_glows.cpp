// The spawner fields of one effect family's kinds (effect_fields.h): the
// patterned unit glows, unit copies, shimmers, orbiter, cone rays and rune
// circle (logic/effects/glow_family.h).
#include <cstddef>

#include "logic/effects/glow_family.h"
#include "tools/fx/effect_fields.h"

namespace KS_EDITION_NS {

namespace {

// Nearly every row writes GlowFx; only KIND_CONE_RAYS writes RayBurst slant. The GlowFx variant
// member is reached under three names: "variant" for the spreading glyph and rune emblem, "flag"
// for the halo pulse, and "defeat" for the sprite rings. "life" and "countdown" both write
// countdown. "rise" writes param for the stretch sparkle but speed for the shimmer sparkle. The
// drifting sparkle has no "vy".
constexpr EffectField kGlowRows[] = {
    KS_EFFECT_FIELD(KIND_HALO_GLOW, KIND_HALO_GLOW, "palette", GlowFx, palette),
    KS_EFFECT_FIELD(KIND_HALO_GLOW, KIND_HALO_GLOW, "halo", GlowFx, haloPalette),
    KS_EFFECT_FIELD(KIND_HALO_GLOW, KIND_HALO_GLOW, "hx", GlowFx, haloX),
    KS_EFFECT_FIELD(KIND_HALO_GLOW, KIND_HALO_GLOW, "hy", GlowFx, haloY),
    KS_EFFECT_FIELD(KIND_SPREADING_GLYPH, KIND_SPREADING_GLYPH, "life", GlowFx, countdown),
    KS_EFFECT_FIELD(KIND_SPREADING_GLYPH, KIND_SPREADING_GLYPH, "variant", GlowFx, variant),
    KS_EFFECT_FIELD(KIND_DRIFTING_SPARKLE, KIND_DRIFTING_SPARKLE, "repeat", GlowFx, counter),
    KS_EFFECT_FIELD(KIND_DRIFTING_SPARKLE, KIND_DRIFTING_SPARKLE, "vx", GlowFx, velocity[0]),
    KS_EFFECT_FIELD(KIND_DRIFTING_SPARKLE, KIND_DRIFTING_SPARKLE, "vz", GlowFx, velocity[2]),
    KS_EFFECT_FIELD(KIND_DRIFTING_SPARKLE, KIND_DRIFTING_SPARKLE, "palette", GlowFx, palette),
    KS_EFFECT_FIELD(KIND_STRETCH_SPARKLE, KIND_STRETCH_SPARKLE, "rise", GlowFx, param),
    KS_EFFECT_FIELD(KIND_SHIMMER_SPARKLE, KIND_SHIMMER_SPARKLE, "palette", GlowFx, palette),
    KS_EFFECT_FIELD(KIND_SHIMMER_SPARKLE, KIND_SHIMMER_SPARKLE, "rise", GlowFx, speed),
    KS_EFFECT_FIELD(KIND_HALO_PULSE, KIND_HALO_PULSE, "flag", GlowFx, variant),
    KS_EFFECT_FIELD(KIND_HALO_PULSE, KIND_HALO_PULSE, "sign", GlowFx, sign),
    KS_EFFECT_FIELD(KIND_GLOWING_UNIT_COPY, KIND_GLOWING_UNIT_COPY, "palette", GlowFx, palette),
    KS_EFFECT_FIELD(KIND_PATTERN_FLASH, KIND_PATTERN_FLASH, "palette", GlowFx, palette),
    KS_EFFECT_FIELD(KIND_CONE_RAYS, KIND_CONE_RAYS, "slant", RayBurst, slant),
    KS_EFFECT_FIELD(KIND_SPRITE_RINGS, KIND_SPRITE_RINGS, "defeat", GlowFx, variant),
    KS_EFFECT_FIELD(KIND_RUNE_CIRCLE, KIND_RUNE_CIRCLE, "palette", GlowFx, palette),
    KS_EFFECT_FIELD(KIND_RUNE_PARTNER, KIND_RUNE_PARTNER, "palette", GlowFx, palette),
    KS_EFFECT_FIELD(KIND_RUNE_EMBLEM, KIND_RUNE_EMBLEM, "variant", GlowFx, variant),
    KS_EFFECT_FIELD(KIND_RUNE_EMBLEM, KIND_RUNE_EMBLEM, "palette", GlowFx, palette),
    KS_EFFECT_FIELD(KIND_RUNE_EMBLEM, KIND_RUNE_EMBLEM, "offset", GlowFx, offsetX),
    // The unit copies: a countdown of 0 takes the kind's default.
    KS_EFFECT_FIELD(KIND_SHIMMER_GLOW, KIND_SHIMMER_GLOW, "countdown", GlowFx, countdown),
    KS_EFFECT_FIELD(KIND_SHIMMER_GLOW_B, KIND_TILE_SHIMMER_GLOW, "countdown", GlowFx, countdown),
};

}  // namespace

// The last row pairs KIND_SHIMMER_GLOW_B with KIND_TILE_SHIMMER_GLOW, while the SHIMMER_GLOW row
// above it names one kind. The rows can be reached from other files only through this table.
const EffectFieldTable kUnitGlowFields = FieldTable(kGlowRows);

}  // namespace KS_EDITION_NS
