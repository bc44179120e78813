// Converging shards: five bursts of sixteen flat shards appear on a shell
// around the target, fly to its chest, stick to the unit for a while and
// vanish; a pop-up opens over the unit, and a defeated target blinks out.
//
// Spawner fields:
//   92  InstantCastEnd       none: ends at once with effectDone 1.
//   90  ConvergingShards     the target's tile (view ShardEffect).
//   93  ConvergingShardsDefeat  the tile; runs as 90 with the defeat flag.
//   91  Shard                (view Shard) position, target, velocity,
//                            `frames` (flight frames), `delay`, corners.
//   337 FallingSpark         position, MovingPiece::velocity, spriteId,
//                            shape, palette.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_CONVERGING_SHARDS = 90;
inline constexpr u16 KIND_SHARD = 91;
inline constexpr u16 KIND_INSTANT_CAST_END = 92;
inline constexpr u16 KIND_CONVERGING_SHARDS_DEFEAT = 93;
inline constexpr u16 KIND_FALLING_SPARK = 337;

inline constexpr u16 SHARD_SOUND = 0x05E4;
inline constexpr u16 SHARD_DEFEAT_SOUND = 0x05E8;

struct ShardEffect {
  KS_OBJECT_HEAD;
  s16 countdown;
  s16 defeat;  // 1: the target was defeated (kind 93)
  s16 elevation, azimuth, distance;  // the shard being thrown
};
static_assert(sizeof(ShardEffect) <= OBJECT_SIZE);

struct Shard {
  KS_OBJECT_HEAD;
  s16 target[3];    // the target's chest; its tile names the unit
  s16 velocity[3];
  s16 frames;       // flight frames: also how long it sticks
  s16 delay;
  s16 cornerA[3];   // corners relative to the position (O is the position)
  s16 cornerB[3];
  s16 cornerE[3];
  s16 offset[3];    // from the unit while stuck
  s16 stuckAt[3];   // where it stuck when no unit is on the tile
  GameObject* unit;
  GameObject* sprite;
};
static_assert(sizeof(Shard) <= OBJECT_SIZE);

void RunInstantCastEnd(GameObject* o);          // 92
void RunConvergingShards(GameObject* o);        // 90
void RunConvergingShardsDefeat(GameObject* o);  // 93
void RunShard(GameObject* o);                   // 91
void RunFallingSpark(GameObject* o);            // 337

}  // namespace KS_EDITION_NS
