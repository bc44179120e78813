// The spawner fields of one effect family's kinds (effect_fields.h); the
// family adds its rows here.
#include <cstddef>

#include "logic/core/object_views.h"
#include "logic/effects/converging_shards.h"
#include "logic/effects/debris_waves.h"
#include "logic/effects/projectile_particles.h"
#include "logic/effects/small_particles.h"
#include "logic/effects/sprays.h"
#include "logic/effects/streak_columns.h"
#include "tools/fx/effect_fields.h"

namespace KS_EDITION_NS {

namespace {

// Names here often differ from the members they write. KIND_SPRAY_PARTICLE's "tvx", "tvy" and
// "tvz" write MovingPiece acceleration. KIND_BOUNCING_DEBRIS's "gravity" writes ProjectilePiece
// bottom. KIND_DRIFTING_SPARK's "ax", "ay" and "az" write right, bottom and accelerationZ. For
// KIND_EASING_MOTE the "t" names, and for KIND_SHRINKING_STREAK the "c" names, both write
// ProjectilePiece velocity[0] to velocity[2]. KIND_WAVE_EMITTER's "vy" writes MovingPiece param.
// So giving a bouncing debris gravity 3 stores 3 in bottom.
constexpr EffectField kParticleRows[] = {
    KS_EFFECT_FIELD(KIND_SHARD, KIND_SHARD, "tx", Shard, target[0]),
    KS_EFFECT_FIELD(KIND_SHARD, KIND_SHARD, "ty", Shard, target[1]),
    KS_EFFECT_FIELD(KIND_SHARD, KIND_SHARD, "tz", Shard, target[2]),
    KS_EFFECT_FIELD(KIND_SHARD, KIND_SHARD, "vx", Shard, velocity[0]),
    KS_EFFECT_FIELD(KIND_SHARD, KIND_SHARD, "vy", Shard, velocity[1]),
    KS_EFFECT_FIELD(KIND_SHARD, KIND_SHARD, "vz", Shard, velocity[2]),
    KS_EFFECT_FIELD(KIND_SHARD, KIND_SHARD, "frames", Shard, frames),
    KS_EFFECT_FIELD(KIND_SHARD, KIND_SHARD, "delay", Shard, delay),
    KS_EFFECT_FIELD(KIND_FALLING_SPARK, KIND_FALLING_SPARK, "vx", MovingPiece, velocity[0]),
    KS_EFFECT_FIELD(KIND_FALLING_SPARK, KIND_FALLING_SPARK, "vy", MovingPiece, velocity[1]),
    KS_EFFECT_FIELD(KIND_FALLING_SPARK, KIND_FALLING_SPARK, "vz", MovingPiece, velocity[2]),
    KS_EFFECT_FIELD(KIND_FOUNTAIN_SPARKLE, KIND_FOUNTAIN_SPARKLE, "tx", SprayEffect, target[0]),
    KS_EFFECT_FIELD(KIND_FOUNTAIN_SPARKLE, KIND_FOUNTAIN_SPARKLE, "ty", SprayEffect, target[1]),
    KS_EFFECT_FIELD(KIND_FOUNTAIN_SPARKLE, KIND_FOUNTAIN_SPARKLE, "tz", SprayEffect, target[2]),
    KS_EFFECT_FIELD(KIND_FACING_SPRAY, KIND_FACING_SPRAY, "facing", SprayEffect, facing),
    KS_EFFECT_FIELD(KIND_SPRAY_PARTICLE, KIND_SPRAY_PARTICLE, "vx", MovingPiece, velocity[0]),
    KS_EFFECT_FIELD(KIND_SPRAY_PARTICLE, KIND_SPRAY_PARTICLE, "vy", MovingPiece, velocity[1]),
    KS_EFFECT_FIELD(KIND_SPRAY_PARTICLE, KIND_SPRAY_PARTICLE, "vz", MovingPiece, velocity[2]),
    KS_EFFECT_FIELD(KIND_SPRAY_PARTICLE, KIND_SPRAY_PARTICLE, "tvx", MovingPiece, acceleration[0]),
    KS_EFFECT_FIELD(KIND_SPRAY_PARTICLE, KIND_SPRAY_PARTICLE, "tvy", MovingPiece, acceleration[1]),
    KS_EFFECT_FIELD(KIND_SPRAY_PARTICLE, KIND_SPRAY_PARTICLE, "tvz", MovingPiece, acceleration[2]),
    KS_EFFECT_FIELD(KIND_SCATTER_BURST, KIND_SCATTER_BURST, "type", SprayEffect, type),
    KS_EFFECT_FIELD(KIND_SCATTER_BURST, KIND_SCATTER_BURST, "shape", SprayEffect, burstShape),
    KS_EFFECT_FIELD(KIND_SCATTER_BURST, KIND_SCATTER_BURST, "once", SprayEffect, once),
    KS_EFFECT_FIELD(KIND_SCATTER_BURST, KIND_SCATTER_BURST, "radius", SprayEffect, radius),
    KS_EFFECT_FIELD(KIND_SCATTER_BURST, KIND_SCATTER_BURST, "delay", SprayEffect, delay),
    KS_EFFECT_FIELD(KIND_SCATTER_BURST, KIND_SCATTER_BURST, "blend", SprayEffect, blend),
    KS_EFFECT_FIELD(KIND_SCATTER_BURST, KIND_FADING_SPRITE, "palette", SprayEffect, palette),
    KS_EFFECT_FIELD(KIND_FADING_SPRITE, KIND_FADING_SPRITE, "countdown", SprayEffect, tick),
    KS_EFFECT_FIELD(KIND_FADING_SPRITE, KIND_FADING_SPRITE, "sprite", SprayEffect, spriteId),
    KS_EFFECT_FIELD(KIND_FADING_SPRITE, KIND_FADING_SPRITE, "blend", SprayEffect, blend),
    KS_EFFECT_FIELD(KIND_BOUNCING_DEBRIS, KIND_BOUNCING_DEBRIS, "vx", ProjectilePiece, velocity[0]),
    KS_EFFECT_FIELD(KIND_BOUNCING_DEBRIS, KIND_BOUNCING_DEBRIS, "vy", ProjectilePiece, velocity[1]),
    KS_EFFECT_FIELD(KIND_BOUNCING_DEBRIS, KIND_BOUNCING_DEBRIS, "vz", ProjectilePiece, velocity[2]),
    KS_EFFECT_FIELD(KIND_BOUNCING_DEBRIS, KIND_BOUNCING_DEBRIS, "gravity", ProjectilePiece, bottom),
    KS_EFFECT_FIELD(KIND_DRIFTING_SPARK, KIND_DRIFTING_SPARK, "vx", ProjectilePiece, velocity[0]),
    KS_EFFECT_FIELD(KIND_DRIFTING_SPARK, KIND_DRIFTING_SPARK, "vy", ProjectilePiece, velocity[1]),
    KS_EFFECT_FIELD(KIND_DRIFTING_SPARK, KIND_DRIFTING_SPARK, "vz", ProjectilePiece, velocity[2]),
    KS_EFFECT_FIELD(KIND_DRIFTING_SPARK, KIND_DRIFTING_SPARK, "ax", ProjectilePiece, right),
    KS_EFFECT_FIELD(KIND_DRIFTING_SPARK, KIND_DRIFTING_SPARK, "ay", ProjectilePiece, bottom),
    KS_EFFECT_FIELD(KIND_DRIFTING_SPARK, KIND_DRIFTING_SPARK, "az", ProjectilePiece, accelerationZ),
    KS_EFFECT_FIELD(KIND_EASING_MOTE, KIND_EASING_MOTE, "tx", ProjectilePiece, velocity[0]),
    KS_EFFECT_FIELD(KIND_EASING_MOTE, KIND_EASING_MOTE, "ty", ProjectilePiece, velocity[1]),
    KS_EFFECT_FIELD(KIND_EASING_MOTE, KIND_EASING_MOTE, "tz", ProjectilePiece, velocity[2]),
    KS_EFFECT_FIELD(KIND_SHRINKING_STREAK, KIND_SHRINKING_STREAK, "cx", ProjectilePiece, velocity[0]),
    KS_EFFECT_FIELD(KIND_SHRINKING_STREAK, KIND_SHRINKING_STREAK, "cy", ProjectilePiece, velocity[1]),
    KS_EFFECT_FIELD(KIND_SHRINKING_STREAK, KIND_SHRINKING_STREAK, "cz", ProjectilePiece, velocity[2]),
    KS_EFFECT_FIELD(KIND_LIGHT_COLUMN, KIND_LIGHT_COLUMN, "life", StreakPiece, life),
    KS_EFFECT_FIELD(KIND_CIRCLING_SPARKLE, KIND_RISING_STREAK, "ox", StreakPiece, origin[0]),
    KS_EFFECT_FIELD(KIND_CIRCLING_SPARKLE, KIND_RISING_STREAK, "oy", StreakPiece, origin[1]),
    KS_EFFECT_FIELD(KIND_CIRCLING_SPARKLE, KIND_RISING_STREAK, "oz", StreakPiece, origin[2]),
    KS_EFFECT_FIELD(KIND_CONVERGING_STREAK, KIND_CONVERGING_STREAK, "radius", StreakPiece, radius),
    KS_EFFECT_FIELD(KIND_SQUARE_PARTICLE, KIND_SQUARE_PARTICLE, "life", ParticlePiece, tick),
    KS_EFFECT_FIELD(KIND_SQUARE_PARTICLE, KIND_SQUARE_PARTICLE, "size", ParticlePiece, step2),
    KS_EFFECT_FIELD(KIND_SQUARE_PARTICLE, KIND_SQUARE_PARTICLE, "vx", ParticlePiece, velocity[0]),
    KS_EFFECT_FIELD(KIND_SQUARE_PARTICLE, KIND_SQUARE_PARTICLE, "vy", ParticlePiece, velocity[1]),
    KS_EFFECT_FIELD(KIND_SQUARE_PARTICLE, KIND_SQUARE_PARTICLE, "vz", ParticlePiece, velocity[2]),
    KS_EFFECT_FIELD(KIND_WAVE_EMITTER, KIND_WAVE_EMITTER, "vy", MovingPiece, param),
    KS_EFFECT_FIELD(KIND_DEBRIS_PIECE, KIND_DEBRIS_PIECE, "variant", ParticlePiece, variant),
    KS_EFFECT_FIELD(KIND_DEBRIS_PIECE, KIND_DEBRIS_PIECE, "clut", ParticlePiece, clut),
};

}  // namespace

// The "palette" row pairs KIND_SCATTER_BURST with KIND_FADING_SPRITE, while the other
// scatter-burst and fading-sprite rows each name one kind; both kinds also have their own "blend"
// rows. "countdown" writes SprayEffect tick. On square particles, "life" writes tick and "size"
// writes step2. The origin rows pair KIND_CIRCLING_SPARKLE with KIND_RISING_STREAK. These rows can
// be reached from other files only through this table.
const EffectFieldTable kParticleFields = FieldTable(kParticleRows);

}  // namespace KS_EDITION_NS
