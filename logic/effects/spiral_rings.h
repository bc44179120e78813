// The spiral: 96 upright tiles drop one a frame onto a rising spiral of six
// turns around the target, pulse in colour and vanish in the reverse order
// of their arrival; the vanishing of tile 10 ends the wait. Two small
// dispatchers start a burst and a strong shake on a unit.
//
// Spawner fields (views SpiralSpawner, SpiralTile):
//   181 RunSpiralRingSpawner  none: around the unit on the command's target
//       tile (actionTargetRow/Column); one tile a frame for 96 frames, freed
//       on the 97th. Never touches effectDone itself.
//   155 RunSpiralRingTile  position; `index` 0..95 (in the first handler
//       field after the drawing fields); tile 10 sets effectDone 1 as it
//       goes. Tile 10 is spawned as a handshake child: when it cannot run,
//       the wait ends at once.
//   151 RunTileMarkerArea  none: one star of light walls (173) on each tile
//       of targetList (at most 15), a camera focus on the last one's unit,
//       and a slow camera drift; effectDone 1 and freed on its 121st frame.
//       A listed tile without a unit gets no star.
//   186 RunSpawnHitKind  the tile; `n`: starts burst 140 + n (palette 3) and
//       a strong shake, then frees itself.
//   187 RunSpawnHitKind2  the tile; starts a 186 with n 2.
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_TILE_MARKER_AREA = 151;
inline constexpr u16 KIND_SPIRAL_TILE = 155;
inline constexpr u16 KIND_SPIRAL_SPAWNER = 181;
inline constexpr u16 KIND_SPAWN_HIT_KIND = 186;
inline constexpr u16 KIND_SPAWN_HIT_KIND_2 = 187;
inline constexpr int SPIRAL_TILES = 96;
inline constexpr int SPIRAL_HANDSHAKE_TILE = 10;

struct SpiralSpawner {
  KS_OBJECT_HEAD;
  s16 counter;
};
static_assert(IsObjectView<SpiralSpawner>());

// A spiral tile is its own drawing record; its state follows the drawing
// fields.
struct SpiralTileState {
  s16 index;
  s16 base[3];  // x, y, z
  s16 offset;   // height above its resting place, from 1024
  s16 speed;    // fall speed, from 256
  s16 pulsing;  // 0 falling, 1 pulsing
  s16 pulse;    // p
  s16 colour;   // e
  s16 life;
};
SpiralTileState* SpiralTileOf(GameObject* o);
inline constexpr u16 SPIRAL_TILE_STATE_OFFSET = 112;  // the drawing fields' handlerF

struct HitKindDispatch {
  KS_OBJECT_HEAD;
  s16 n;
};
static_assert(IsObjectView<HitKindDispatch>());

void RunTileMarkerArea(GameObject* o);
void RunSpiralRingSpawner(GameObject* o);
void RunSpiralRingTile(GameObject* o);
void RunSpawnHitKind(GameObject* o);
void RunSpawnHitKind2(GameObject* o);

}  // namespace KS_EDITION_NS
