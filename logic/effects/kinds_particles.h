// The kinds of one effect family: particles, sprays, debris, rockfall,
// converging shards and streak columns. The family enters its handlers here
// and nowhere else; effect_kinds.h hands them to the kind table.
#pragma once

#include "logic/core/game_object.h"
#include "logic/effects/converging_shards.h"
#include "logic/effects/debris_waves.h"
#include "logic/effects/debris_puffs.h"
#include "logic/effects/projectile_particles.h"
#include "logic/effects/ring_column.h"
#include "logic/effects/rockfall.h"
#include "logic/effects/small_particles.h"
#include "logic/effects/sprays.h"
#include "logic/effects/streak_columns.h"
#include "logic/effects/unit_aura.h"

namespace KS_EDITION_NS {

// Stores the particle handlers in the kind table by kind number, replacing anything already at the
// same index; the rockfall, rock and fire relay pairs below each share one handler.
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
  t[KIND_FOUNTAIN_SPARKLE] = RunFountainSparkle;
  t[KIND_FACING_SPRAY] = RunFacingSpray;
  t[KIND_SPRAY_PARTICLE] = RunSprayParticle;
  t[KIND_FACING_HALO_SPAWNER] = RunFacingHaloSpawner;
  t[KIND_SCATTER_BURST] = RunScatterBurst;
  t[KIND_FADING_SPRITE] = RunFadingSprite;
  t[KIND_EMPTY_EFFECT] = RunEmptyEffect;
  t[KIND_BURSTING_PROJECTILE] = RunBurstingProjectile;
  t[KIND_BOUNCING_DEBRIS] = RunBouncingDebris;
  t[KIND_ORBIT_SPARK_PAIR] = RunOrbitSparkPair;
  t[KIND_DRIFTING_SPARK] = RunDriftingSpark;
  t[KIND_SPREADING_SPARK_RING] = RunSpreadingSparkRing;
  t[KIND_ONE_SHOT_ANIMATION] = RunOneShotAnimation;
  t[KIND_EASING_MOTE] = RunEasingMote;
  t[KIND_CHARGE_EMITTER] = RunChargeEmitter;
  t[KIND_SHRINKING_STREAK] = RunShrinkingStreak;
  t[KIND_CHARGE_EMITTER_STARTER] = RunChargeEmitterStarter;
  // Rockfall hit and defeat use one handler, so the defeat behaviour is chosen inside
  // RunRockfallHit from o->kind.
  for (u16 k : {KIND_ROCKFALL_HIT, KIND_ROCKFALL_DEFEAT}) t[k] = RunRockfallHit;
  // The thrown and hopping rocks share RunRock in the same way.
  for (u16 k : {KIND_ROCK_THROWN, KIND_ROCK_HOPPING}) t[k] = RunRock;
  t[KIND_ROCK_SPARK] = RunRockSpark;
  // Both fire relays, hit and defeat, run RunFireHitRelay.
  for (u16 k : {KIND_FIRE_HIT_RELAY, KIND_FIRE_DEFEAT_RELAY}) t[k] = RunFireHitRelay;
  t[KIND_INERT_PIECE] = RunInertPiece;
  t[KIND_COLUMN_CAST] = RunColumnCast;
  t[KIND_LIGHT_COLUMN] = RunLightColumn;
  t[KIND_CONVERGING_STREAK] = RunConvergingStreak;
  t[KIND_RISING_STREAK] = RunRisingStreak;
  t[KIND_SPIRAL_EMITTER] = RunSpiralEmitter;
  t[KIND_CIRCLING_SPARKLE] = RunCirclingSparkle;
  t[KIND_SQUARE_PARTICLE] = RunSquareParticle;
  // Every kind number from KIND_GLITTER_PARTICLE up to KIND_TWINKLE_PARTICLE_C inclusive gets
  // RunOneShotParticle, so the kinds in between must stay contiguous. A new kind numbered inside
  // this range is taken over here unless a later line sets it again, and with the bounds reversed
  // no slot is set at all.
  for (u16 k = KIND_GLITTER_PARTICLE; k <= KIND_TWINKLE_PARTICLE_C; ++k) t[k] = RunOneShotParticle;
  t[KIND_PUFF_FOUNTAIN] = RunPuffFountain;
  t[KIND_RISING_PUFF_PIECE] = RunRisingPuffPiece;
  t[KIND_STREAK_LAUNCHER] = RunStreakLauncher;
  t[KIND_THROWN_STREAK] = RunThrownStreak;
  t[KIND_WAVE_EMITTER] = RunWaveEmitter;
  t[KIND_BLOCK_DEBRIS_BURST] = RunBlockDebrisBurst;
  t[KIND_DEBRIS_PIECE] = RunDebrisPiece;
  t[KIND_UNIT_DEBRIS_BURST] = RunUnitDebrisBurst;
  t[KIND_UNIT_SPARKLE_RINGS] = RunUnitSparkleRings;
  t[KIND_UNIT_AURA] = RunUnitAura;
  t[KIND_RING_COLUMN_CAST] = RunRingColumnCast;
  t[KIND_SPRAY_BLOB] = RunSprayBlob;
  t[KIND_AURA_SPARK] = RunAuraSpark;
  t[KIND_AURA_DROP] = RunAuraDrop;
}

}  // namespace KS_EDITION_NS
