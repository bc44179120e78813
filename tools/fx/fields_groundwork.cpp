// The spawner fields of the groundwork kinds (effect_fields.h).
#include <cstddef>

#include "logic/core/object_views.h"
#include "logic/effects/bursts.h"
#include "logic/effects/camera_effects.h"
#include "logic/effects/screen_flashes.h"
#include "logic/effects/sparks.h"
#include "tools/fx/effect_fields.h"

namespace KS_EDITION_NS {

namespace {

// Several kinds share the Spark view but expose different members. "shift" writes step2, and
// KIND_MOTE's "vx", "vy" and "vz" write target, not a velocity. KIND_EMBER mixes two views on one
// object: MovingPiece velocity[1] and acceleration[1], plus Spark spriteId. The flash rows pair
// KIND_SUBTRACTIVE_FLASH_FADE with KIND_ADDITIVE_FLASH_RISE. Each burst kind gets its own palette
// row, except the D pair, which shares one row.
constexpr EffectField kRows[] = {
    KS_EFFECT_FIELD(KIND_SUBTRACTIVE_FLASH_FADE, KIND_ADDITIVE_FLASH_RISE, "speed", ScreenFlash, speed),
    KS_EFFECT_FIELD(KIND_SUBTRACTIVE_FLASH_FADE, KIND_ADDITIVE_FLASH_RISE, "level", ScreenFlash, level),
    KS_EFFECT_FIELD(KIND_STREAK_SPARK, KIND_STREAK_SPARK, "variant", Spark, variant),
    KS_EFFECT_FIELD(KIND_STREAK_SPARK, KIND_STREAK_SPARK, "cx", Spark, target[0]),
    KS_EFFECT_FIELD(KIND_STREAK_SPARK, KIND_STREAK_SPARK, "cy", Spark, target[1]),
    KS_EFFECT_FIELD(KIND_STREAK_SPARK, KIND_STREAK_SPARK, "cz", Spark, target[2]),
    KS_EFFECT_FIELD(KIND_SEEKING_SPARK, KIND_SEEKING_SPARK, "life", Spark, life),
    KS_EFFECT_FIELD(KIND_SEEKING_SPARK, KIND_SEEKING_SPARK, "shift", Spark, step2),
    KS_EFFECT_FIELD(KIND_SEEKING_SPARK, KIND_SEEKING_SPARK, "palette", Spark, palette),
    KS_EFFECT_FIELD(KIND_SEEKING_SPARK, KIND_SEEKING_SPARK, "blend", Spark, blend),
    KS_EFFECT_FIELD(KIND_SEEKING_SPARK, KIND_SEEKING_SPARK, "tx", Spark, target[0]),
    KS_EFFECT_FIELD(KIND_SEEKING_SPARK, KIND_SEEKING_SPARK, "ty", Spark, target[1]),
    KS_EFFECT_FIELD(KIND_SEEKING_SPARK, KIND_SEEKING_SPARK, "tz", Spark, target[2]),
    KS_EFFECT_FIELD(KIND_EASING_SPRITE, KIND_EASING_SPRITE, "tx", Spark, target[0]),
    KS_EFFECT_FIELD(KIND_EASING_SPRITE, KIND_EASING_SPRITE, "ty", Spark, target[1]),
    KS_EFFECT_FIELD(KIND_EASING_SPRITE, KIND_EASING_SPRITE, "tz", Spark, target[2]),
    KS_EFFECT_FIELD(KIND_CONVERGE_EMITTER, KIND_CONVERGE_EMITTER, "countdown", Spark, countdown),
    KS_EFFECT_FIELD(KIND_TRAIL_SPARK, KIND_TRAIL_SPARK, "speed", Spark, speed),
    KS_EFFECT_FIELD(KIND_TRAIL_SPARK, KIND_TRAIL_SPARK, "elevation", Spark, elevation),
    KS_EFFECT_FIELD(KIND_TRAIL_SPARK, KIND_TRAIL_SPARK, "azimuth", Spark, azimuth),
    KS_EFFECT_FIELD(KIND_TRAIL_SPARK, KIND_TRAIL_SPARK, "life", Spark, life),
    KS_EFFECT_FIELD(KIND_TRAIL_SPARK, KIND_TRAIL_SPARK, "palette", Spark, palette),
    KS_EFFECT_FIELD(KIND_MOTE, KIND_MOTE, "life", Spark, life),
    KS_EFFECT_FIELD(KIND_MOTE, KIND_MOTE, "vx", Spark, target[0]),
    KS_EFFECT_FIELD(KIND_MOTE, KIND_MOTE, "vy", Spark, target[1]),
    KS_EFFECT_FIELD(KIND_MOTE, KIND_MOTE, "vz", Spark, target[2]),
    KS_EFFECT_FIELD(KIND_EMBER, KIND_EMBER, "vy", MovingPiece, velocity[1]),
    KS_EFFECT_FIELD(KIND_EMBER, KIND_EMBER, "ay", MovingPiece, acceleration[1]),
    KS_EFFECT_FIELD(KIND_EMBER, KIND_EMBER, "sprite", Spark, spriteId),
    KS_EFFECT_FIELD(KIND_BURST_HIT_A, KIND_BURST_HIT_A, "palette", BurstEffect, palette),
    KS_EFFECT_FIELD(KIND_BURST_DEFEAT_A, KIND_BURST_DEFEAT_A, "palette", BurstEffect, palette),
    KS_EFFECT_FIELD(KIND_BURST_HIT_B, KIND_BURST_HIT_B, "palette", BurstEffect, palette),
    KS_EFFECT_FIELD(KIND_BURST_DEFEAT_B, KIND_BURST_DEFEAT_B, "palette", BurstEffect, palette),
    KS_EFFECT_FIELD(KIND_BURST_HIT_C, KIND_BURST_HIT_C, "palette", BurstEffect, palette),
    KS_EFFECT_FIELD(KIND_BURST_DEFEAT_C, KIND_BURST_DEFEAT_C, "palette", BurstEffect, palette),
    KS_EFFECT_FIELD(KIND_BURST_HIT_D, KIND_BURST_DEFEAT_D, "palette", BurstEffect, palette),
    KS_EFFECT_FIELD(KIND_UNIT_GLOW_PULSE, KIND_UNIT_GLOW_PULSE, "palette", BurstEffect, palette),
    KS_EFFECT_FIELD(KIND_UNIT_GLOW_PULSE, KIND_UNIT_GLOW_PULSE, "pulse", BurstEffect, pulseStep),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_A, KIND_COLUMN_EMITTER_A, "count", ColumnMote, count),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_B, KIND_COLUMN_EMITTER_B, "count", ColumnMote, count),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_C, KIND_COLUMN_EMITTER_C, "count", ColumnMote, count),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_A, KIND_COLUMN_EMITTER_A, "radius", ColumnMote, radius),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_B, KIND_COLUMN_EMITTER_B, "radius", ColumnMote, radius),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_C, KIND_COLUMN_EMITTER_C, "radius", ColumnMote, radius),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_A, KIND_COLUMN_EMITTER_A, "palette", ColumnMote, palette),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_B, KIND_COLUMN_EMITTER_B, "palette", ColumnMote, palette),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_C, KIND_COLUMN_EMITTER_C, "palette", ColumnMote, palette),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_A, KIND_COLUMN_EMITTER_A, "blend", ColumnMote, blend),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_B, KIND_COLUMN_EMITTER_B, "blend", ColumnMote, blend),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_C, KIND_COLUMN_EMITTER_C, "blend", ColumnMote, blend),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_A, KIND_COLUMN_EMITTER_A, "size", ColumnMote, size),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_B, KIND_COLUMN_EMITTER_B, "size", ColumnMote, size),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_C, KIND_COLUMN_EMITTER_C, "size", ColumnMote, size),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_A, KIND_COLUMN_EMITTER_A, "phase", ColumnMote, phaseStep),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_B, KIND_COLUMN_EMITTER_B, "phase", ColumnMote, phaseStep),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_C, KIND_COLUMN_EMITTER_C, "phase", ColumnMote, phaseStep),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_A, KIND_COLUMN_EMITTER_A, "delay", ColumnMote, delay),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_B, KIND_COLUMN_EMITTER_B, "delay", ColumnMote, delay),
    KS_EFFECT_FIELD(KIND_COLUMN_EMITTER_C, KIND_COLUMN_EMITTER_C, "delay", ColumnMote, delay),
};

}  // namespace

// This array uses the same name, kRows, as fields_light_bands.cpp. That is allowed because each
// file's unnamed namespace keeps the name local. The column emitters A, B and C each have seven
// fields: count, radius, palette, blend, size, phase and delay. Those rows are grouped by field
// rather than by kind, so adding an eighth field, or a fourth emitter, means editing every group.
// Here "phase" writes phaseStep and "pulse" writes pulseStep.
const EffectFieldTable kGroundworkFields = FieldTable(kRows);

}  // namespace KS_EDITION_NS
