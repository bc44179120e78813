// The short effects that show that a unit on the battle map has been hit or
// defeated. The magic action spawns 78 (hit) and 79 (defeat) on its targets;
// the unit map object spawns the flashes 201 and 202, the flash burst 205
// and the vanish 131; stage events and scene actors spawn 205 and 131 too.
// None changes a unit record: only the hidden flag of the unit's drawing
// object, the camera (through the shake) and effectDone (78, 79, 131 only).
//
// Spawner fields (the view HitEffect): the tile bytes of x and z; 131 and 205
// also `link` (a drawing object to use instead of the unit on the tile);
// 131 `speed` (the dissolve's, 0 its default); 746 `link` the object to
// flash; 203 `facing` (the flashed object's).
//
// An effect with no unit on its tile and no linked object ends at once
// (78, 79 and 131 with effectDone 1), so no command waits for it.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_TARGET_EFFECT = 78;
inline constexpr u16 KIND_DEFEAT_EFFECT = 79;
inline constexpr u16 KIND_UNIT_VANISH_SIGNAL = 131;
inline constexpr u16 KIND_UNIT_FLASH_OVERLAY = 201;
inline constexpr u16 KIND_UNIT_FLASH_SPARKS = 202;
inline constexpr u16 KIND_RISING_SPARK = 203;
inline constexpr u16 KIND_UNIT_FLASH_BURST = 205;
inline constexpr u16 KIND_OBJECT_FLASH_SPARKS = 746;

inline constexpr int TARGET_EFFECT_CALLS = 31;
inline constexpr u16 FLASH_BURST_SOUND = 0x05DF;

// Kinds 78, 79, 131, 201, 202, 746, 203 and 205.
struct HitEffect {
  KS_OBJECT_HEAD;
  s16 speed;       // 131: the dissolve's speed
  s16 counter;     // frames left
  s16 brightness;  // 0..128
  s16 rising;      // flashes: 0 falling, 1 rising, 2 settled; 205: 0 rising, 1 falling
  u16 facing;      // 203: the flashed object's facing
  s16 phase;       // 203
  s16 ax, az, ay;  // 203: amplitudes
  u8 unused0[6];
  GameObject* unit;   // the flashed object
  GameObject* piece;  // 201: the overlay; 203: the spark's sprite
  u8 unused1[32];
  GameObject* link;  // 131, 205, 746: from the spawner
};
static_assert(IsObjectView<HitEffect>());
static_assert(offsetof(HitEffect, link) == offsetof(LinkedEffect, link), "the linked object is the record's link field");

// Kind 78: a camera shake and the unit pop-up (kind 33), then on its 31st
// call effectDone 1.
void RunTargetEffect(GameObject* o);
// Kind 79: the same, with the unit dissolved (kind 62) as well.
void RunDefeatEffect(GameObject* o);
// Kind 131: the unit (or the linked object) dissolved at `speed`, then
// effectDone 1 one call after the dissolve ends (17 calls at speed 0).
void RunUnitVanishSignal(GameObject* o);
// Kind 201: the unit flashes under a one-shot overlay animation above it
// (15 calls), then is shown.
void RunUnitFlashOverlay(GameObject* o);
// Kinds 202 and 746: a 15-call flash and eight rising sparks (kind 203) on
// the unit on the tile (202) or the linked object (746).
void RunUnitFlashSparks(GameObject* o);
// Kind 203: one spark flung outward from above the unit for 14 calls.
void RunRisingSpark(GameObject* o);
// Kind 205: sound 0x5DF, a red flash of the unit (or the linked object) and
// 35 thrown burst pieces (kind 206; 45 on battle map 32) over 23 calls,
// then the object is shown.
void RunUnitFlashBurst(GameObject* o);

}  // namespace KS_EDITION_NS
