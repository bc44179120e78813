// Orb shots: a glowing orb gathers over the caster and shoots at the
// targets. In the summoned-orb cast the map darkens, an orb rises while the
// camera pulls back and at the top fires one shot per target tile, each in
// a wobbling arc, bursting on arrival. The single strike throws one orb in a
// high arc at the action's target, the camera following it, and ends in a
// white flash.
//
// Spawner fields (views OrbSummon, OrbFlight, OrbStrike):
//   224 OrbSummon   the caster's tile; `targetList`. Sets effectDone 1 on
//       its 69th call and leaves the tint at 128, 128, 128.
//   225 RisingOrb   position; `flight` (0, 0, height). One shot per listed
//       unit on its 46th call; the camera pulls back 10 a call.
//   226 OrbShot     position; `flight` (dx, dz, dy) to the target. 32 calls.
//   222 OrbStrike   the caster's tile; the target is the unit on
//       actionTargetRow/Column. Sets effectDone 1 on its 62nd call.
//   223 OrbProjectile  position; `flight`. 64 calls.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte_types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_ORB_STRIKE = 222;
inline constexpr u16 KIND_ORB_PROJECTILE = 223;
inline constexpr u16 KIND_ORB_SUMMON = 224;
inline constexpr u16 KIND_RISING_ORB = 225;
inline constexpr u16 KIND_ORB_SHOT = 226;

inline constexpr int ORB_RISE_CALLS = 48;
inline constexpr int ORB_FIRE_CALL = 46;
inline constexpr int ORB_SHOT_CALLS = 32;
inline constexpr int ORB_SHOT_HEIGHT = 992;  // above the caster, where shots start
inline constexpr int ORB_ZOOM_STEP = 10;

// Kind 224.
struct OrbSummon {
  KS_OBJECT_HEAD;
  s16 counter;
  s16 notedZoom;
};
static_assert(IsObjectView<OrbSummon>());

// Kinds 223, 225 and 226: an orb on its way.
struct OrbFlight {
  KS_OBJECT_HEAD;
  s16 flight[3];  // dx, dz, dy
  s16 t;
  s16 wobbleX, wobbleZ;  // 226
  s16 pad[2];
  GameObject* core;
  GameObject* halo;  // null once freed
};
static_assert(IsObjectView<OrbFlight>());

// Kind 222.
struct OrbStrike {
  KS_OBJECT_HEAD;
  s16 notedZoom;
  s16 counter;
  s16 flash;  // the white flash's grey
  s16 pad;
  GameObject* focus;
  GameObject* projectile;
};
static_assert(IsObjectView<OrbStrike>());

void RunOrbSummon(GameObject* o);     // 224
void RunRisingOrb(GameObject* o);     // 225
void RunOrbShot(GameObject* o);       // 226
void RunOrbStrike(GameObject* o);     // 222
void RunOrbProjectile(GameObject* o); // 223

}  // namespace KS_EDITION_NS
