// Flash-and-mote bursts: the struck unit drawn twice in an effect palette
// whose brightness swings from full to dark and back, while a column of thin
// light streaks (motes) rises around it. The hit kinds end by showing the
// unit again; the defeat kinds go on to dissolve it (it bulges, then
// stretches into a spike and vanishes) and leave it hidden. The glow pulse
// keeps a unit pulsing until its spawner releases it.
//
// Spawner fields (views BurstEffect and ColumnMote):
//   132, 134, 136, 138, 140, 142, 799, 800  the tile (x, z high bytes);
//       `palette` (0: the style's own). Sets effectDone 1 when it ends; with
//       no unit on its tile it does so at once.
//   149 UnitGlowPulse  the tile; `palette` (0: 3), `pulseStep` (0: 16); the
//       spawner keeps the pointer and ends it with step 99.
//   133, 137, 141 ColumnEmitter  position; `count` (motes, one a frame),
//       `radius`, `palette`, `blend`, `size`, `phaseStep`, `delay`, handed to
//       every mote.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_BURST_HIT_A = 132;     // style 0
inline constexpr u16 KIND_BURST_DEFEAT_A = 134;  // style 0, fast dissolve
inline constexpr u16 KIND_BURST_HIT_B = 136;     // style 1
inline constexpr u16 KIND_BURST_DEFEAT_B = 138;
inline constexpr u16 KIND_BURST_HIT_C = 140;  // style 2
inline constexpr u16 KIND_BURST_DEFEAT_C = 142;
inline constexpr u16 KIND_BURST_HIT_D = 799;  // style 1
inline constexpr u16 KIND_BURST_DEFEAT_D = 800;
inline constexpr u16 KIND_COLUMN_EMITTER_A = 133;  // motes of kind 801
inline constexpr u16 KIND_COLUMN_EMITTER_B = 137;  // 803
inline constexpr u16 KIND_COLUMN_EMITTER_C = 141;  // 802
inline constexpr u16 KIND_COLUMN_MOTE_A = 801;
inline constexpr u16 KIND_COLUMN_MOTE_C = 802;
inline constexpr u16 KIND_COLUMN_MOTE_B = 803;
inline constexpr u16 KIND_UNIT_GLOW_PULSE = 149;

struct BurstStyle {
  s16 palette;
  u16 emitterKind;
  s16 moteRadius;
  s16 moteSize;
  s16 motePhaseStep;
};
inline constexpr BurstStyle BurstStyleTable[3] = {
    {3, KIND_COLUMN_EMITTER_A, 112, 96, 256},
    {8, KIND_COLUMN_EMITTER_B, 128, 80, 256},
    {3, KIND_COLUMN_EMITTER_C, 112, 32, 170},
};
inline constexpr int BURST_FLASH_FRAMES = 60;
inline constexpr int BURST_POPUP_FRAME = 30;
inline constexpr int BURST_MOTES = 30;
inline constexpr int BURST_EMITTER_HEIGHT = 208;

// Kinds 132-142, 799, 800 and 149. Not drawn itself; its unit is.
struct BurstEffect {
  SVECTOR gtePos;
  u16 kind;
  s16 counter;  // flash frames; in the dissolve the phase
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 palette;     // given by the spawner (0: the style's or 3)
  s16 pulseStep;   // 149: given (0: 16)
  s16 brightness;  // 0..128
  s16 rising;      // 0 falling, 1 rising
  u8 handlerA[64];
  GameObject* unit;  // the link field: the unit's drawing object
};
static_assert(IsObjectView<BurstEffect>());
static_assert(offsetof(BurstEffect, unit) == 96);

// Kinds 133/137/141 and the motes 801-803 they emit: the emitter's fields
// are handed on unchanged to each mote.
struct ColumnMote {
  SVECTOR gtePos;
  u16 kind;
  s16 count;  // emitter: motes still to emit
  u16 step;
  u16 step2;
  u16 param;
  s16 x, y, z;
  s16 radius;
  s16 palette;
  s16 blend;
  s16 size;
  s16 phaseStep;
  s16 delay;
  s16 angle;         // mote: around the column
  s16 heightOffset;  // mote: below the emitter (negative)
  s16 phase;
  u8 handlerA[6];
  GameObject* sprite;  // mote: its drawing record
};
static_assert(IsObjectView<ColumnMote>());

// The style row of a burst kind; null for any other kind.
const BurstStyle* BurstStyleOf(u16 kind);
bool IsBurstHitKind(u16 kind);

void RunBurstEffect(GameObject* o);    // 132, 134, 136, 138, 140, 142, 799, 800
void RunColumnEmitter(GameObject* o);  // 133, 137, 141
void RunColumnMote(GameObject* o);     // 801, 802, 803
void RunUnitGlowPulse(GameObject* o);  // 149

}  // namespace KS_EDITION_NS
