// The kinds of one effect family: particles, sprays, debris, rockfall,
// converging shards and streak columns. The family enters its handlers here
// and nowhere else; effect_kinds.h hands them to the kind table.
#pragma once

#include "logic/core/game_object.h"
#include "logic/effects/converging_shards.h"
#include "logic/effects/debris_puffs.h"
#include "logic/effects/sprays.h"

namespace KS_EDITION_NS {

constexpr void AddParticleKinds(ObjectKindArray& t) {
  t[KIND_SPARK_PUFF_EMITTER] = RunSparkPuffEmitter;
  t[KIND_SPARK_PUFF] = RunSparkPuff;
  t[KIND_DEBRIS_BURST] = RunDebrisBurst;
  t[KIND_INSTANT_CAST_END] = RunInstantCastEnd;
  t[KIND_CONVERGING_SHARDS] = RunConvergingShards;
  t[KIND_CONVERGING_SHARDS_DEFEAT] = RunConvergingShardsDefeat;
  t[KIND_SHARD] = RunShard;
  t[KIND_FALLING_SPARK] = RunFallingSpark;
  t[KIND_SPARKLE_FOUNTAIN] = RunSparkleFountain;
  t[KIND_RISING_SPARKLE] = RunRisingSparkle;
  t[KIND_FACING_SPRAY] = RunFacingSpray;
  t[KIND_SPRAY_PARTICLE] = RunSprayParticle;
  t[KIND_FACING_HALO_SPAWNER] = RunFacingHaloSpawner;
  t[KIND_SCATTER_BURST] = RunScatterBurst;
  t[KIND_FADING_SPRITE] = RunFadingSprite;
  t[KIND_EMPTY_EFFECT] = RunEmptyEffect;
}

}  // namespace KS_EDITION_NS
