// Charged strikes and falling bolts: the map darkens and the target glows
// while the camera creeps round and jagged bolts fall on it from the sky,
// then a flash-and-mote burst ends the wait. Also the descending bolt and
// the bolt segment drawer other bolt effects share.
//
// Spawner fields (views ChargedStrike and BoltPiece):
//   144 ChargedStrike   the tile; `defeat` 0 or 2 (added to 136 for the
//       closing burst). With no unit on its tile it sets effectDone 1 and
//       ends at once; otherwise the closing burst sets it.
//   146 ChargeDefeatRelay  the tile; hands the wait to a kind 144 with
//       `defeat` 2 (a 144 that cannot run ends the wait at once).
//   145 FallingBolt     position (the target's); 42 calls.
//   147 DescendingBolt  position, `palette` (0: 3); 62 calls.
//   120, 121 StrikeRelay  the tile; hands the wait to a kind 148 on the unit
//       with `countdown` 4 (its palette kept) and `offset` 0 (120) or 2
//       (121).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "host/gte/gte_types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_STRIKE_RELAY = 120;
inline constexpr u16 KIND_STRIKE_RELAY_DEFEAT = 121;
inline constexpr u16 KIND_CHARGED_STRIKE = 144;
inline constexpr u16 KIND_FALLING_BOLT = 145;
inline constexpr u16 KIND_CHARGE_DEFEAT_RELAY = 146;
inline constexpr u16 KIND_DESCENDING_BOLT = 147;

inline constexpr int CHARGE_FRAMES = 149;  // the counter's start
inline constexpr int CHARGE_TINT_STEP = 6;
inline constexpr int CHARGE_BOLT_EVERY = 8;
inline constexpr s16 DEFEAT_FLAG = 2;

// Kind 144 (and 146, which only reads the tile). Not drawn.
struct ChargedStrike {
  KS_OBJECT_HEAD;
  s16 defeat;   // 0 or 2
  s16 subStep;  // 0 start, 1 charging, 2 strike
  s16 counter;  // 149 down to 0
  s16 pad;
  GameObject* unit;  // the target's drawing object
  GameObject* glow;  // the kind-149 pulse
};
static_assert(IsObjectView<ChargedStrike>());

// Kinds 145 and 147: joints and end point relative to the bolt's position.
struct BoltPiece {
  KS_OBJECT_HEAD;
  SVECTOR points[4];  // J1, J2, J3, the end point E (vx, vy, vz)
  s16 topX, topZ;     // 145: the top point, at the bolt's own height
  s16 brightness;     // 145
  s16 falling;        // 145: 0 rising, 1 falling
  s16 palette;        // 145: drawn; 147: given (0: 3)
  s16 pad[3];
  GameObject* flash;   // 145: the flash sprite at the top
  GameObject* ribbon;  // the ribbon record whose sequence times the bolt
};
static_assert(IsObjectView<BoltPiece>());

// Three quads from A to B (offsets from the bolt object's position), each
// 512 wide in x, in the record's current frame and palette: one opaque, one
// quarter-additive mirrored at half distance, one averaged mirrored at full
// distance (skipped while the record is hidden, with its depth bias). With
// `end` the B ends of all three meet at the end point, jittered.
void DrawBoltSegment(const GameObject* bolt, const GameObject* record, const SVECTOR& a, const SVECTOR& b,
                     bool end);

void RunChargedStrike(GameObject* o);       // 144
void RunChargeDefeatRelay(GameObject* o);   // 146
void RunFallingBolt(GameObject* o);         // 145
void RunStrikeRelay(GameObject* o);         // 120, 121
void RunDescendingBolt(GameObject* o);      // 147

}  // namespace KS_EDITION_NS
