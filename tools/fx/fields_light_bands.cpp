// The spawner fields of the ring-band, dome, sphere, pillar and map-tint
// kinds (effect_fields.h; logic/effects/light_bands.h names them).
#include <cstddef>

#include "logic/effects/light_bands.h"
#include "tools/fx/effect_fields.h"

namespace KS_EDITION_NS {

namespace {

// Many kinds store different settings in the same LightEffect value[0] slot: "spread", "spin",
// "burst", "start", "variant", "countdown" and "growth". The name to use therefore depends on the
// kind. KIND_RUNE_RING uses value[0] to value[2] as start, stop and finish, and KIND_STONE uses
// value[0] and value[1] as variant and delay. KIND_RISING_SQUARE mixes LightEffect with
// SpriteDrawFields.
constexpr EffectField kRows[] = {
    KS_EFFECT_FIELD(KIND_RAY_FAN, KIND_RAY_FAN, "spread", LightEffect, value[0]),
    KS_EFFECT_FIELD(KIND_RISING_SQUARE, KIND_RISING_SQUARE, "spin", LightEffect, value[0]),
    KS_EFFECT_FIELD(KIND_RISING_SQUARE, KIND_RISING_SQUARE, "sprite", SpriteDrawFields, spriteId),
    KS_EFFECT_FIELD(KIND_RISING_SQUARE, KIND_RISING_SQUARE, "palette", SpriteDrawFields, palette),
    KS_EFFECT_FIELD(KIND_RISING_SQUARE, KIND_RISING_SQUARE, "blend", SpriteDrawFields, blend),
    KS_EFFECT_FIELD(KIND_EXPANDING_SPHERE, KIND_EXPANDING_SPHERE, "height", LightEffect, param),
    KS_EFFECT_FIELD(KIND_STONE_FALL, KIND_STONE_FALL, "burst", LightEffect, value[0]),
    KS_EFFECT_FIELD(KIND_RISING_COLUMN, KIND_RISING_COLUMN, "frames", LightEffect, step2),
    KS_EFFECT_FIELD(KIND_PILLAR_SPARK, KIND_PILLAR_SPARK, "rise", LightEffect, t),
    KS_EFFECT_FIELD(KIND_PILLAR_SPARK, KIND_PILLAR_SPARK, "limit", LightEffect, radius),
    KS_EFFECT_FIELD(KIND_RUNE_RING, KIND_RUNE_RING, "start", LightEffect, value[0]),
    KS_EFFECT_FIELD(KIND_RUNE_RING, KIND_RUNE_RING, "stop", LightEffect, value[1]),
    KS_EFFECT_FIELD(KIND_RUNE_RING, KIND_RUNE_RING, "finish", LightEffect, value[2]),
    KS_EFFECT_FIELD(KIND_STONE, KIND_STONE, "variant", LightEffect, value[0]),
    KS_EFFECT_FIELD(KIND_STONE, KIND_STONE, "delay", LightEffect, value[1]),
    KS_EFFECT_FIELD(KIND_RISING_RING_PIECE, KIND_SINKING_RING_PIECE, "width", RingPiece, width),
    KS_EFFECT_FIELD(KIND_RISING_RING_PIECE, KIND_SINKING_RING_PIECE, "radius", RingPiece, radius),
    KS_EFFECT_FIELD(KIND_RISING_RING_PIECE, KIND_SINKING_RING_PIECE, "speed", RingPiece, speedBase),
    KS_EFFECT_FIELD(KIND_RISING_RING_PIECE, KIND_SINKING_RING_PIECE, "blend", RingPiece, childBlend),
    KS_EFFECT_FIELD(KIND_ORBITING_RINGS, KIND_ORBITING_RINGS, "countdown", LightEffect, value[0]),
    KS_EFFECT_FIELD(KIND_SPINNING_CUBE, KIND_SPINNING_CUBE, "growth", LightEffect, value[0]),
};

}  // namespace

// The ring-piece rows pair KIND_RISING_RING_PIECE with KIND_SINKING_RING_PIECE. Their "speed"
// writes speedBase and "blend" writes childBlend. Elsewhere, "rise" writes t, "limit" writes
// radius, "frames" writes step2 and "height" writes param.
const EffectFieldTable kLightBandFields = FieldTable(kRows);

}  // namespace KS_EDITION_NS
