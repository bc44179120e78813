// The light column cast and the streaks it is built from: the camera circles
// and looks at the target tile, the map darkens, streaks close in from all
// round, an eight-sided column rises while strips spiral up round it, the map
// brightens and the cast ends the handshake. The streaks serve other casts
// too; the sparkle spiral (311, 312) completes the family.
//
// Spawner fields (view StreakPiece; `origin` is the three words after the
// position):
//   313 ColumnCast       none: the first pair of targetList.
//   310 LightColumn      position, `life`.
//   314 ConvergingStreak origin; `radius` (0: 1280).
//   315 RisingStreak     origin; a spawner that sets it up itself gives
//                        `azimuth`, `radius`, `height`, `angleStep`,
//                        `length`, `rise`, sprite and palette, with `step` 1.
//   311 SpiralEmitter    its tile (a unit on it).
//   312 CirclingSparkle  origin.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/piece_fields.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_LIGHT_COLUMN = 310;
inline constexpr u16 KIND_SPIRAL_EMITTER = 311;
inline constexpr u16 KIND_CIRCLING_SPARKLE = 312;
inline constexpr u16 KIND_COLUMN_CAST = 313;
inline constexpr u16 KIND_CONVERGING_STREAK = 314;  // the groundwork's KIND_STREAK_TO_POINT
inline constexpr u16 KIND_RISING_STREAK = 315;

struct StreakPiece {
  // tick: 313: spawn timer; 314: shrink shift
  KS_PIECE_HEAD;
  s16 origin[3];
  s16 right;
  s16 bottom;
  u8 handlerB[6];
  KS_PIECE_DRAWING;
  GameObject* record;  // 310: its quads; 313: the column
  s16 counter;         // 313, 311
  s16 level;           // 313: tint level
  s16 life;            // 310
  s16 height;          // 310; 315: h
  s16 radius;          // 310, 314, 312
  s16 elevation;       // 314
  s16 azimuth;         // 314, 315, 312
  s16 frames;          // 314
  s16 length;          // 315
  s16 angleStep;       // 315
  s16 rise;            // 315
};
KS_CHECK_DRAWN_VIEW(StreakPiece);
static_assert(sizeof(StreakPiece) <= OBJECT_SIZE);

// A converging streak (314) at `at`'s position closing in on (x, y, z),
// from `radius` (0: its own 1280). When the pool is full the values go to
// the spare object.
StreakPiece* SpawnConvergingStreak(const GameObject* at, int x, int y, int z, int radius = 0);

void RunColumnCast(GameObject* o);        // 313
void RunLightColumn(GameObject* o);       // 310
void RunConvergingStreak(GameObject* o);  // 314
void RunRisingStreak(GameObject* o);      // 315
void RunSpiralEmitter(GameObject* o);     // 311
void RunCirclingSparkle(GameObject* o);   // 312

}  // namespace KS_EDITION_NS
