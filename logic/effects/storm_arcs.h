// Lightning arcs and the storm: two flickering arcs that grow from both
// ends until they meet, held there until a one-frame release signal drives
// the meeting point through to the far end under a white flash; and a storm
// of three bolts with horizontal streaks over a fixed spot of the map, held
// until something moves it to its closing step.
//
// Spawner fields (views MeetingArcs, ArcPole, StormBolts):
//   319 MeetingArcs  LinkedEffect::link (the unit; without one, the unit on
//       its tile, else its own position). Holds in sub-phase 2 until a 742
//       releases it; then 192 frames, the flash, effectDone 1.
//   320 ArcPole      set by 319: position, `goalX`.
//   742 ArcRelease   none: the first 319 of the pool in step 1, sub-phase
//       2, moves on to sub-phase 3.
//   340 StormBolts   none (a fixed spot); step 2 set from outside ends it
//       with the tint back to neutral and effectDone 1.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte_types.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_MEETING_ARCS = 319;
inline constexpr u16 KIND_ARC_POLE = 320;
inline constexpr u16 KIND_STORM_BOLTS = 340;
inline constexpr u16 KIND_ARC_RELEASE = 742;

inline constexpr int ARC_REACH = 384;        // each arc's length; the meeting point
inline constexpr int ARC_ANCHOR_SPAN = 768;  // the anchor S from the effect, along -x
inline constexpr int ARC_SPREAD_STEP = 2;    // the meeting point's slide a frame after the release
inline constexpr int ARC_POLE_EASE_FRAMES = 32;
inline constexpr int STORM_MAX_LENGTH = 1024;
inline constexpr s16 STORM_X = 1408, STORM_Y = 128, STORM_Z = 640;

// Kind 319. The effect draws its own ribbons (DrawBoltRibbon reads its
// position, `target` and its zeroed sprite, palette and blend).
struct MeetingArcs {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;   // 0, 1 arcs, 2 flash, 3 wait, 4 fade in, 5 end
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 target[3];  // the ribbons' end: pole A
  s16 subPhase;   // 2 holding, 3 released
  s16 countdown;  // to the next flicker square
  s16 spread;     // d: the meeting point's slide since the release
  u8 handlerA[60];
  GameObject* link;  // the unit
  GameObject* poleA;
  GameObject* poleB;
  GameObject* anchor;  // S: draws the second pair of ribbons
};
static_assert(IsObjectView<MeetingArcs>());
static_assert(offsetof(MeetingArcs, link) == offsetof(LinkedEffect, link));
static_assert(offsetof(MeetingArcs, target) == offsetof(MovingPiece, velocity));

// Kind 320: never drawn.
struct ArcPole {
  KS_OBJECT_HEAD;
  s16 goalX;
  s16 frames;    // easing frames run
  s16 point[3];  // the saved point (x, y, z), which the arc effect moves
};
static_assert(IsObjectView<ArcPole>());

// Kind 340.
struct StormBolts {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;  // 0, 1 storm, 2 end (set from outside)
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 wait;    // + 2 a frame until past 95
  s16 length;  // t: the bolts' length
};
static_assert(IsObjectView<StormBolts>());

void RunMeetingArcs(GameObject* o);  // 319
void RunArcPole(GameObject* o);      // 320
void RunArcRelease(GameObject* o);   // 742
void RunStormBolts(GameObject* o);   // 340

}  // namespace KS_EDITION_NS
