// Ambient emitters that dress battle maps and scenes: puffs rising from a
// point, rain over the whole map that splashes on water tiles in view, rings
// circling up around a point, and a looping sprite at an object. Emitters
// live until the pool is cleared; their pieces animate and free themselves.
// Random numbers are ConsoleRand draws.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "logic/core/game_object.h"
#include "logic/core/piece_fields.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_PUFF_SOURCE = 302;
inline constexpr u16 KIND_RISING_PUFF = 289;
inline constexpr u16 KIND_RAIN = 676;
inline constexpr u16 KIND_LIGHT_RAIN = 687;
inline constexpr u16 KIND_RAIN_DROP = 677;
inline constexpr u16 KIND_RAIN_SPLASH = 678;
inline constexpr u16 KIND_SWIRL_RINGS = 675;
inline constexpr u16 KIND_ANCHORED_LOOP_SPRITE = 692;

inline constexpr int PUFF_INTERVAL = 28;   // frames between puffs
inline constexpr int PIECE_FRAMES = 32;    // a puff or splash is drawn this many times
inline constexpr int RAIN_DROPS = 8;       // drops per shower
inline constexpr int SWIRL_CYCLE = 1024;   // swirlPhase runs 0..1023

// The drawing fields with the emitters' counters in the handler areas. The
// anchored kinds find their anchor in the link field (LinkedEffect::link).
struct AmbientPiece {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;  // kind 302: frames since its last puff
  u16 step;
  u16 step2;
  u16 animState;
  s16 x, y, z;
  s16 pieceAge;    // puffs and splashes: frames drawn
  s16 riseSpeed;   // height change a frame (drops: negative)
  s16 dropFloorY;  // drops: the height of their tile
  s16 right;
  s16 bottom;
  s16 spawnInterval;  // rain: frames to the next shower (carried over)
  u16 lightRain;      // rain: 1 for kind 687
  s16 swirlRadius;
  KS_DRAWING_LOOK;
  s16 swirlPhase;
  s16 swirlBaseY;
  KS_DRAWING_QUAD;
  GameObject* sprite;  // kind 692: its drawing record
  u8 handlerF[40];
};
KS_CHECK_DRAWN_VIEW(AmbientPiece);
static_assert(sizeof(AmbientPiece) == OBJECT_SIZE);

void RunPuffSource(GameObject* o);          // 302: a puff every 28 frames
void RunRisingPuff(GameObject* o);          // 289
void RunRainEmitter(GameObject* o);         // 676, 687 (lighter)
void RunRainDrop(GameObject* o);            // 677
void RunRainSplash(GameObject* o);          // 678
void RunSwirlRings(GameObject* o);          // 675
void RunAnchoredLoopSprite(GameObject* o);  // 692

}  // namespace KS_EDITION_NS
