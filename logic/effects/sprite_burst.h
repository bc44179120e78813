// Sprite bursts: eight copies of one small animated sprite thrown out of a
// point along arcs that rise and fall for 32 frames. The unit flash burst
// (kind 205) throws them; kind 686 is the grey looping variant that only a
// kind number in scripts or data names; kind 45 also drifts 48 units toward
// -x every frame. The spawner sets only the position. A burst that finds
// the pool full draws nothing for its 32 frames.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_DRIFTING_SPRITE_BURST = 45;
inline constexpr u16 KIND_SPRITE_BURST = 206;
inline constexpr u16 KIND_GREY_SPRITE_BURST = 686;

inline constexpr int BURST_PIECES = 8;
inline constexpr int BURST_FRAMES = 32;

struct SpriteBurst {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;  // the origin
  s16 red;      // 0..95
  s16 phase;    // 0, 64, .. 1984
  struct Piece {
    s16 reachX, reachZ, height;
  } pieces[BURST_PIECES];
  u8 unused[4];
  GameObject* sprite;
};
static_assert(IsObjectView<SpriteBurst>());

// Kinds 45, 206 and 686.
void RunSpriteBurst(GameObject* o);

// A drawing record (kind 1) at (x, y, z) playing the word sequence
// `sequence` (StepAnimation) in `palette`, kept by its owner; the pool's
// zeroed spare object, left as it is, when the pool is full.
GameObject* SpawnAnimatedSprite(s16 x, s16 y, s16 z, const s16* sequence, s16 palette);

}  // namespace KS_EDITION_NS
