// Debris and waves other objects place on the map: the wave emitter a
// sinking box leaves (757), the debris burst of a shattered block (763),
// their bouncing debris piece (759), the debris burst at a falling unit
// (685) and the sparkle rings round a striking unit (760).
//
// Spawner fields (view ParticlePiece, small_particles.h):
//   757 WaveEmitter       position; `animState` (GameObject::param) the
//                         vertical velocity each wave object takes.
//   763 DebrisBurst       position.
//   759 DebrisPiece       position; `variant` (0 slow, 1 fast), `clut` (the
//                         CLUT word of its quads, 0: its own).
//   685 UnitDebrisBurst   the unit's tile (a unit on it; none: its own place).
//   760 UnitSparkleRings  the unit's tile (no unit: freed at once).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_WAVE_OBJECT = 298;  // the map events' droplet burst
inline constexpr u16 KIND_UNIT_DEBRIS_BURST = 685;
inline constexpr u16 KIND_WAVE_EMITTER = 757;
inline constexpr u16 KIND_DEBRIS_PIECE = 759;
inline constexpr u16 KIND_UNIT_SPARKLE_RINGS = 760;
inline constexpr u16 KIND_BLOCK_DEBRIS_BURST = 763;

inline constexpr u16 UNIT_DEBRIS_SOUND = 0x05E0;
inline constexpr u16 UNIT_DEBRIS_FAST_SOUND = 0x05E1;

void RunWaveEmitter(GameObject* o);       // 757
void RunBlockDebrisBurst(GameObject* o);  // 763
void RunDebrisPiece(GameObject* o);       // 759
void RunUnitDebrisBurst(GameObject* o);   // 685
void RunUnitSparkleRings(GameObject* o);  // 760

}  // namespace KS_EDITION_NS
