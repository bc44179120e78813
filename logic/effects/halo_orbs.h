// Halo orbs and the falling orb: a glowing orb whose halo of stacked squares
// breathes in and out while it sheds streak sparks, held until something
// moves it to its closing step; and an orb that falls from high above a
// unit, trailing sparks, and bursts on it in a ring of embers and a column
// of motes.
//
// Spawner fields (views HaloOrb, FallingOrb):
//   305, 328 HaloOrb  LinkedEffect::link (the object it glows at; without
//       one, the unit on its tile, else its own position); `extra`, a second
//       child freed with the halo. Step 2 set from outside ends it with
//       effectDone 1.
//   734 FallingOrb    the tile. 145 calls; effectDone 1 on the last. With no
//       unit on its tile it sets effectDone 1 and ends at once.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte_types.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_HALO_ORB = 305;
inline constexpr u16 KIND_WIDE_HALO_ORB = 328;
inline constexpr u16 KIND_FALLING_ORB = 734;

inline constexpr int HALO_LIFT = 144;        // the halo above the orb's position
inline constexpr int HALO_WIDE_START = 16;   // 328's innermost half-size
inline constexpr int FALLING_ORB_HEIGHT = 1536;
inline constexpr int FALLING_ORB_SPEED = 96;
inline constexpr int FALLING_ORB_AFTERGLOW = 128;  // frames of motes after the impact

// Kinds 305 and 328.
struct HaloOrb {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;  // 0, 1 glowing, 2 end (set from outside)
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 phase;             // p: + 1 a frame
  s16 sparkCountdown;    // to the next three streak sparks
  s16 scatterCountdown;  // 328: to the next scatter spark
  u8 handlerA[66];
  GameObject* link;
  GameObject* halo;   // the drawing record of the halo layers
  GameObject* extra;  // a second child a spawner may give it
};
static_assert(IsObjectView<HaloOrb>());
static_assert(offsetof(HaloOrb, link) == offsetof(LinkedEffect, link));

// Kind 734.
struct FallingOrb {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;  // 0, 1 falling, 2 impact, 3 afterglow
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 counter;  // afterglow frames run
  u8 handlerA[70];
  GameObject* link;  // the unit
  GameObject* orb;
};
static_assert(IsObjectView<FallingOrb>());
static_assert(offsetof(FallingOrb, link) == offsetof(LinkedEffect, link));

// The halo's size on phase p: |rsin(32 p) x 24 >> 12|, 0..24.
int HaloSize(int phase);

void RunHaloOrb(GameObject* o);     // 305, 328
void RunFallingOrb(GameObject* o);  // 734

}  // namespace KS_EDITION_NS
