// Terrain that grows or sinks a few units a frame: one tile top moved by a
// mover (667 lowers, 669 raises), a stepped diamond hill built or flattened
// ring by ring out of movers (668 raises, 666 lowers), and the moving hill
// of map 14 (670) that sinks when eventStage becomes 2 and rises again at
// (eventColumn, eventRow) when it becomes 1. 708 asks the hill to sink, 709
// starts a hill, 752 raises a hill under the object in its link. Tiles are
// the high bytes of x and z; only columns and rows 0..17 are moved.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_HILL_LOWERER = 666;
inline constexpr u16 KIND_TILE_SINKER = 667;
inline constexpr u16 KIND_HILL_RAISER = 668;
inline constexpr u16 KIND_TILE_RISER = 669;
inline constexpr u16 KIND_MOVING_HILL = 670;
inline constexpr u16 KIND_HILL_LOWER = 708;
inline constexpr u16 KIND_HILL_START = 709;
inline constexpr u16 KIND_HILL_SPAWNER = 752;

inline constexpr int HILL_TILE_LIMIT = 18;  // movers only on columns and rows 0..17
inline constexpr int HILL_LEVELS = 6;
inline constexpr int HILL_RING_WAIT = 8;
inline constexpr int MOVER_STEP = 2;
inline constexpr int HILL_HOME_COLUMN = 6, HILL_HOME_ROW = 8;

// Kinds 667, 669 (`remaining`, `stepSize`), 666, 668 (`levels`, `wait`,
// `ringLength`, `ringRadius`) and 670 (its tile and its builder).
struct TerrainRaiser {
  SVECTOR gtePos;
  u16 kind;
  u16 tick;
  u16 step;
  u16 step2;   // 670: the phase's sub-step
  u16 param;
  s16 x, y, z;
  s16 remaining;   // movers: height still to move (positive lowers)
  s16 stepSize;    // movers: +2 lowering, -2 raising
  s16 levels;      // builders: levels of the next ring; the spawner's count
  s16 wait;
  s16 ringLength;
  s16 ringRadius;
  s16 hillColumn;  // 670
  s16 hillRow;
  u8 handlerA[56];
  GameObject* link;  // 670: its builder; 752: the object whose tile it raises
};
static_assert(IsObjectView<TerrainRaiser>());
static_assert(offsetof(TerrainRaiser, link) == 96, "the link field");

void RunTileSinker(GameObject* o);    // 667
void RunTileRiser(GameObject* o);     // 669
void RunHillLowerer(GameObject* o);   // 666
void RunHillRaiser(GameObject* o);    // 668
void RunMovingHill(GameObject* o);    // 670
void RunHillCommand(GameObject* o);   // 708, 709
void RunHillSpawner(GameObject* o);   // 752

// A mover of `total` units (negative raises) on (column, row); none outside
// 0..17. Returns it, or null.
GameObject* SpawnTileMover(int column, int row, int total);
// A builder of `levels` levels at (column, row) (raising unless `lower`);
// null when the pool is full.
GameObject* SpawnHillBuilder(int column, int row, int levels, bool lower);

}  // namespace KS_EDITION_NS
