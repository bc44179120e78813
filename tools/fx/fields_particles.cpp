// The spawner fields of one effect family's kinds (effect_fields.h); the
// family adds its rows here.
#include <cstddef>

#include "logic/core/object_views.h"
#include "logic/effects/converging_shards.h"
#include "tools/fx/effect_fields.h"

namespace KS_EDITION_NS {

namespace {

#define KS_PARTICLE_FIELD(first, last, name, View, member) \
  EffectField { first, last, name, static_cast<u16>(offsetof(View, member)), sizeof(View::member) }

constexpr EffectField kParticleRows[] = {
    KS_PARTICLE_FIELD(KIND_SHARD, KIND_SHARD, "tx", Shard, target[0]),
    KS_PARTICLE_FIELD(KIND_SHARD, KIND_SHARD, "ty", Shard, target[1]),
    KS_PARTICLE_FIELD(KIND_SHARD, KIND_SHARD, "tz", Shard, target[2]),
    KS_PARTICLE_FIELD(KIND_SHARD, KIND_SHARD, "vx", Shard, velocity[0]),
    KS_PARTICLE_FIELD(KIND_SHARD, KIND_SHARD, "vy", Shard, velocity[1]),
    KS_PARTICLE_FIELD(KIND_SHARD, KIND_SHARD, "vz", Shard, velocity[2]),
    KS_PARTICLE_FIELD(KIND_SHARD, KIND_SHARD, "frames", Shard, frames),
    KS_PARTICLE_FIELD(KIND_SHARD, KIND_SHARD, "delay", Shard, delay),
    KS_PARTICLE_FIELD(KIND_FALLING_SPARK, KIND_FALLING_SPARK, "vx", MovingPiece, velocity[0]),
    KS_PARTICLE_FIELD(KIND_FALLING_SPARK, KIND_FALLING_SPARK, "vy", MovingPiece, velocity[1]),
    KS_PARTICLE_FIELD(KIND_FALLING_SPARK, KIND_FALLING_SPARK, "vz", MovingPiece, velocity[2]),
};

#undef KS_PARTICLE_FIELD

}  // namespace

const EffectFieldTable kParticleFields = FieldTable(kParticleRows);

}  // namespace KS_EDITION_NS
