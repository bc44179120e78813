// Small particle effects with no unit: a burst of debris chips flung from a
// point, and spark puffs, alone or in a short stream. Each draws one shared
// sprite (its own SpriteObject) once per piece a frame and frees itself;
// none touches effectDone.
//
// Spawner fields (view DebrisPuff): the position only.
//   215 DebrisBurst       eight chips out and up from the point, 11 frames.
//   213 SparkPuffEmitter  one 214 a frame for 8 frames, freed on its 11th.
//   214 SparkPuff         eight sparks in an arc out and back down, 10 frames.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_SPARK_PUFF_EMITTER = 213;
inline constexpr u16 KIND_SPARK_PUFF = 214;
inline constexpr u16 KIND_DEBRIS_BURST = 215;

inline constexpr int DEBRIS_PIECES = 8;

struct DebrisPiece {
  s16 dx, dz;  // a horizontal direction 128 long
  s16 height;  // the top of its arc
};

struct DebrisPuff {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;  // the start point
  DebrisPiece pieces[DEBRIS_PIECES];
  s16 size;       // half-size of each piece's square
  s16 phase;      // 4096 a turn
  s16 countdown;  // 213
  GameObject* sprite;
};
static_assert(sizeof(DebrisPuff) <= OBJECT_SIZE);

// Both pieces' sequence: the effect shape, frames 113..122 one call each, stop.
extern const s16 DebrisSequence[];

void RunSparkPuffEmitter(GameObject* o);  // 213
void RunSparkPuff(GameObject* o);         // 214
void RunDebrisBurst(GameObject* o);       // 215

}  // namespace KS_EDITION_NS
