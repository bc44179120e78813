// Rockfall and fire hit pieces: the rockfall hit throws four waves of rock
// pairs (as many as leave about 80 pool slots free) and sparks at the target,
// opens the pop-up and, for a defeated target, blinks it out; the fire hit
// relays turn into the fire burst.
//
// Spawner fields (view RockPiece):
//   338 RockfallHit (target), 317 (defeat)  the target's tile.
//   339 Rock (long flat throw), 349 (short steep hop)  position.
//   84  RockSpark                          position (x and z).
//   344 FireHitRelay (-> 140), 345 (-> 142) the tile.
//   274 InertPiece                          nothing.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/piece_fields.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_ROCK_SPARK = 84;
inline constexpr u16 KIND_INERT_PIECE = 274;
inline constexpr u16 KIND_ROCKFALL_DEFEAT = 317;
inline constexpr u16 KIND_ROCKFALL_HIT = 338;
inline constexpr u16 KIND_ROCK_THROWN = 339;
inline constexpr u16 KIND_FIRE_HIT_RELAY = 344;
inline constexpr u16 KIND_FIRE_DEFEAT_RELAY = 345;
inline constexpr u16 KIND_ROCK_HOPPING = 349;
inline constexpr u16 KIND_ROCK_SPLASH = 678;  // what a rock leaves where the terrain swallows it
inline constexpr u8 TERRAIN_SWALLOWS_ROCKS = 4;
inline constexpr u16 ROCKFALL_DEFEAT_SOUND = 0x05E8;

struct RockPiece {
  // tick: life
  KS_PIECE_HEAD;
  s16 velocity[3];
  s16 right;
  s16 bottom;
  u8 handlerB[6];
  KS_PIECE_DRAWING;
  s32 pairs;        // 338/317: rock pairs a wave
  s16 waveTimer;
  s16 waves;
  s16 countdown;
  s16 size;         // rocks: half-size of the square
  s16 acceleration; // rocks: vertical
  s16 lift;         // sparks: vertical speed
  s16 sparkShape;   // sparks: 3, 4 or 5
};
KS_CHECK_DRAWN_VIEW(RockPiece);
static_assert(sizeof(RockPiece) <= OBJECT_SIZE);

void RunRockfallHit(GameObject* o);   // 338, 317
void RunRock(GameObject* o);          // 339, 349
void RunRockSpark(GameObject* o);     // 84
void RunFireHitRelay(GameObject* o);  // 344, 345
void RunInertPiece(GameObject* o);    // 274

}  // namespace KS_EDITION_NS
