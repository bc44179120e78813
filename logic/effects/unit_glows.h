// Effects that change how one unit's sprite looks without moving it. Each
// hides the unit's own drawing object while it runs and draws, every frame,
// one or two temporary copies of it in its place. None plays a sound or
// touches effectDone: the effect that started it ends the handshake.
//
// Spawner fields (the view UnitGlow; `link` and `mode` are LinkedEffect's):
//   62   the unit: `link` (a drawing object) or, when null, the unit on the
//        object's tile bytes; `speed` (0: 192); `mode` 0 vanish, else appear.
//   74, 75  the unit on the tile bytes; `speed` (0: 4).
//   118  `link` the unit's drawing object; `palette` of the glowing copy.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_UNIT_DISSOLVE = 62;
inline constexpr u16 KIND_UNIT_GLOW_RISE = 74;
inline constexpr u16 KIND_UNIT_GLOW_FADE = 75;
inline constexpr u16 KIND_UNIT_PATTERN_GLOW = 118;

inline constexpr s16 DISSOLVE_SPEED = 192;
inline constexpr s16 GLOW_SPEED = 4;
inline constexpr u16 DISSOLVE_APPEAR = 1;  // `mode` of an appearance

// The view of kinds 62, 74, 75 and 118.
struct UnitGlow {
  SVECTOR gtePos;
  u16 kind;
  u16 mode;  // 62: 0 vanish, non-zero appear
  u16 step;
  u16 step2;  // 118: 0 fade in, 1 hold, 2 fade out
  u16 param;
  s16 x, y, z;
  s16 speed;    // 62, 74, 75; 0 the kind's default
  s16 phase;    // 62: 12-bit angle
  s16 level;    // 74, 75, 118: grey level of the copies
  s16 palette;  // 118: palette of the glowing copy
  s16 frames;   // 118: frames drawn (the pattern's scroll)
  s16 hold;     // 118: frames held
  u8 unused[60];
  GameObject* link;  // the unit's drawing object
};
static_assert(IsObjectView<UnitGlow>());
static_assert(offsetof(UnitGlow, link) == offsetof(LinkedEffect, link) && offsetof(UnitGlow, mode) == offsetof(LinkedEffect, mode),
              "the unit and the direction sit where every linked effect keeps them");

// Kind 62: the copy is squashed, then stretched thin and tall until it
// vanishes upward (16 frames at speed 192), through whichever unit shape its
// frame is drawn with; an appearance runs the other way and shows the unit
// at its end, a vanish leaves it hidden.
void RunUnitDissolve(GameObject* o);
// Kind 74: the unit rises out of an additive glow (33 frames at speed 4),
// then is shown.
void RunUnitGlowRise(GameObject* o);
// Kind 75: the unit fades away as an additive glow and stays hidden.
void RunUnitGlowFade(GameObject* o);
// Kind 118: a patterned additive copy fades in (17 frames), holds (88) and
// fades out (17) over the plainly drawn unit, which is shown at its end.
void RunUnitPatternGlow(GameObject* o);

// A kind-62 object on (row, column) working on `sprite` (null: the unit on
// the tile) at `speed`, vanishing or appearing. The spare object when the
// pool is full.
GameObject* SpawnUnitDissolve(int row, int column, GameObject* sprite, s16 speed, bool appear);

}  // namespace KS_EDITION_NS
