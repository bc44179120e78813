// Sparks and small particles that larger effects throw by the dozen: streaks
// flying out from a centre, sparks easing toward a point, motes, embers,
// light pillars, flickering squares. The parent spawns one (SpawnObject or
// SpawnAt), fills the fields below and forgets it; the piece moves, draws
// itself every frame and frees itself. Only kind 725 reads effectDone, and
// none writes it.
//
// Spawner fields (views Spark and MovingPiece; unnamed fields stay zero):
//   273 StreakSpark    target = the burst's centre; `variant` 0 (additive,
//                      sprite 88, palette 4) or 1 (opaque, 85, palette 8).
//   723 SeekingSpark   position, target, `life`, `step2` = easing shift (low
//                      5 bits), animData (none: SparkSequence), palette,
//                      blend.
//   722 ConvergeEmitter `countdown`: frames to the first four sparks.
//   690 ScatterSpark   position.
//   275 EasingSprite   position, target.
//   99  TrailSpark     position, `speed`, `elevation`, `azimuth`, `life`,
//                      palette.
//   88  Mote           position, velocity (MovingPiece::velocity), `life`.
//   707 Ember          position, MovingPiece::velocity[1] (upward speed) and
//                      acceleration[1]; spriteId (0: 89).
//   700 LightPillar    position.
//   728 FlickerSquare  position.
//   725 SparkleUntilDone LinkedEffect::link (the object it sparkles at).
//                      Ends on the first 1 of effectDone it reads after a
//                      value other than 1 (a 1 it starts on is an end that
//                      came before it); it never writes the word.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/piece_fields.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_MOTE = 88;
inline constexpr u16 KIND_TRAIL_SPARK = 99;
inline constexpr u16 KIND_STREAK_SPARK = 273;
inline constexpr u16 KIND_EASING_SPRITE = 275;
inline constexpr u16 KIND_SCATTER_SPARK = 690;
inline constexpr u16 KIND_LIGHT_PILLAR = 700;
inline constexpr u16 KIND_EMBER = 707;
inline constexpr u16 KIND_CONVERGE_EMITTER = 722;
inline constexpr u16 KIND_SEEKING_SPARK = 723;
inline constexpr u16 KIND_SPARKLE_UNTIL_DONE = 725;
inline constexpr u16 KIND_FLICKER_SQUARE = 728;
inline constexpr u16 KIND_STREAK_TO_POINT = 314;  // spawned by 725, an effect of its own

// The family's view: the drawing fields, with the kinds' own fields in the
// handler areas.
struct Spark {
  SVECTOR gtePos;
  u16 kind;
  s16 life;  // frames left (88, 99, 723)
  u16 step;
  u16 step2;  // 723: easing shift
  u16 animState;
  s16 x, y, z;
  s16 target[3];  // target point x, y, z (88: the velocity)
  s16 right;
  s16 bottom;
  u8 handlerB[6];
  KS_DRAWING_LOOK;
  s16 variant;  // 273: 0 or 1
  u8 handlerE[2];
  KS_DRAWING_QUAD;
  GameObject* child;  // 99: its strip
  s16 elevation;      // 99 (given), 273 (drawn)
  s16 azimuth;
  s16 speed;
  s16 radius;     // 273
  s16 countdown;  // 722 (first value given), 725
  s16 frames;     // frames run (722, 728, 700's closing frames)
  s16 halfWidth;  // 707
  s16 halfHeight;
  s16 size;  // 728: half size
  u8 handlerF[20];
};
KS_CHECK_DRAWN_VIEW(Spark);
static_assert(sizeof(Spark) == OBJECT_SIZE);

// The sequence every seeking spark plays (StepAnimation words).
extern const s16 SparkSequence[];

void RunStreakSpark(GameObject* o);        // 273
void RunSeekingSpark(GameObject* o);       // 723
void RunConvergeEmitter(GameObject* o);    // 722
void RunScatterSpark(GameObject* o);       // 690
void RunEasingSprite(GameObject* o);       // 275
void RunTrailSpark(GameObject* o);         // 99
void RunMote(GameObject* o);               // 88
void RunEmber(GameObject* o);              // 707
void RunLightPillar(GameObject* o);        // 700
void RunFlickerSquare(GameObject* o);      // 728
void RunSparkleUntilDone(GameObject* o);   // 725

}  // namespace KS_EDITION_NS
