/*
 * Computes movement reach on the tile grid. Each public fill resets the shared buckets and runs a
 * Fill: a flood in waves over one range layer, where StepCost prices each step from terrain and
 * height tables. A free step enters in the current wave, while a dearer one waits in the bucket of
 * its cost. What a reached tile holds depends on the fill kind: distance, steps left, steps left
 * merged into a maximum layer, or the direction code back to its source. For fliers, enemy units
 * are turned into terrain for the flood and put back afterward. TraceMovePath walks the move
 * layer's codes from a tile back to the start and writes the path into PathBuffer.
 */
#include "logic/stage/range_grids.h"

#include <cstdlib>
#include <cstring>

#include "logic/stage/stage_grids.h"
#include "logic/stage/tile_list.h"
#include "logic/core/battle_units.h"

namespace KS_EDITION_NS {

// Rows are move types and columns terrain codes. An entry equal to STEP_NEVER forbids the terrain;
// any other entry adds to the step cost.
const u8 TerrainCostTable[MOVE_TYPE_COUNT][TERRAIN_CODE_COUNT] = {
    {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},  // 0
    {0, 0, 1, 1, 255, 0, 255, 2, 255, 255, 2},                // 1
    {0, 0, 1, 1, 255, 0, 255, 2, 255, 255, 2},                // 2
    {0, 0, 1, 1, 255, 0, 255, 2, 255, 255, 2},                // 3
    {0, 0, 1, 1, 255, 0, 255, 2, 255, 255, 2},                // 4
    {0, 0, 1, 1, 255, 0, 255, 2, 255, 255, 2},                // 5
    {0, 0, 1, 1, 255, 0, 255, 2, 255, 255, 2},                // 6
    {0, 0, 0, 0, 0, 0, 0, 1, 2, 255, 3},                      // 7
    {0, 0, 0, 0, 0, 0, 0, 1, 2, 255, 3},                      // 8
    {0, 0, 1, 1, 255, 0, 255, 2, 255, 255, 2},                // 9
    {0, 0, 1, 1, 255, 0, 255, 2, 255, 255, 2},                // 10
    {0, 0, 0, 0, 255, 0, 255, 1, 255, 255, 1},                // 11
    {0, 0, 0, 0, 255, 0, 255, 1, 255, 255, 1},                // 12
    {0, 0, 0, 0, 255, 0, 255, 1, 255, 255, 1},                // 13
};

#define KS_STEPS(a, b, c) {a, b, c, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}
// Indexed by the height difference in steps. KS_STEPS gives the costs for 0, 1 and 2 steps and 255
// for every larger difference.
const u8 ClimbCostTable[MOVE_TYPE_COUNT][HEIGHT_STEP_COUNT] = {
    KS_STEPS(0, 0, 255), KS_STEPS(0, 1, 255), KS_STEPS(0, 1, 2), KS_STEPS(0, 0, 1), KS_STEPS(0, 1, 2),
    KS_STEPS(0, 1, 2),   KS_STEPS(0, 0, 1),   KS_STEPS(0, 0, 1), KS_STEPS(0, 0, 1), KS_STEPS(0, 1, 255),
    KS_STEPS(0, 0, 1),   KS_STEPS(0, 0, 1),   KS_STEPS(0, 0, 1), {},
};
// The same for steps down; StepCost reads this table only when the target is lower.
const u8 DescentCostTable[MOVE_TYPE_COUNT][HEIGHT_STEP_COUNT] = {
    KS_STEPS(0, 0, 255), KS_STEPS(0, 0, 255), KS_STEPS(0, 0, 1), KS_STEPS(0, 0, 0), KS_STEPS(0, 0, 1),
    KS_STEPS(0, 0, 1),   KS_STEPS(0, 0, 0),   KS_STEPS(0, 0, 0), KS_STEPS(0, 0, 0), KS_STEPS(0, 0, 255),
    KS_STEPS(0, 0, 0),   KS_STEPS(0, 0, 0),   KS_STEPS(0, 0, 0), {},
};
#undef KS_STEPS

const u8 MoveRangeTable[MOVE_TYPE_COUNT] = {1, 5, 6, 7, 5, 5, 6, 7, 8, 4, 6, 6, 7, 6};

u8 PathBuffer[PATH_BUFFER_SIZE];

namespace {

// Every tile of the largest map can be reached from up to four sides, so
// no bucket ever holds more entries than this.
constexpr int kBucketCapacity = 4 * TILE_LIST_CAPACITY;

struct BucketEntry {
  u8 row, column, value, left;
};

// The queue of dearer steps: bucket k holds tiles that enter their layer k
// waves after a plain step would. One shared block, so fills are not
// re-entrant.
BucketEntry gBucketStore[BUCKET_COUNT][kBucketCapacity];
// Pointers into gBucketStore; rotating them advances every bucket a wave without copying entries.
BucketEntry* gBuckets[BUCKET_COUNT];
int gBucketFill[BUCKET_COUNT];

void ResetBuckets() {
  for (int k = 0; k < BUCKET_COUNT; ++k) {
    gBuckets[k] = gBucketStore[k];
    gBucketFill[k] = 0;
  }
}

// Bucket 0 has been emptied: every other bucket moves a wave closer.
void RotateBuckets() {
  // The emptied storage becomes the farthest bucket, with a fill of 0.
  BucketEntry* emptied = gBuckets[0];
  for (int k = 0; k + 1 < BUCKET_COUNT; ++k) {
    gBuckets[k] = gBuckets[k + 1];
    gBucketFill[k] = gBucketFill[k + 1];
  }
  gBuckets[BUCKET_COUNT - 1] = emptied;
  gBucketFill[BUCKET_COUNT - 1] = 0;
}

// What is saved of a tile while a flier fills: {spare, terrain, unit cell}.
struct FlierCell {
  u8 spare;
  u8 terrain;
  u16 unitCell;
};
FlierCell gFlierBackup[TILE_MAP_CELLS];

// Laid out like a range layer, one row ahead of row 0.
FlierCell& FlierBackupAt(int row, int column) { return gFlierBackup[(row + 1) * TILE_MAP_COLUMNS + column]; }

// Two bytes per tile: byte 0 is the unit id and byte 1 its side.
u8* UnitCell(int row, int column) { return gTileUnitMap + row * TILE_UNIT_ROW_BYTES + column * 2; }

enum class FillKind { Distance, Countdown, CountdownMax, Direction };

struct Mover {
  int moveType;
  int side;
  bool flier;
};

// The unit standing in the cell of (row, column). An id beyond the unit
// table is no unit: it moves nowhere.
Mover MoverOn(int row, int column) {
  const u8* cell = UnitCell(row, column);
  // An empty cell gives move type 0, whose TerrainCostTable row holds 255 on every terrain,
  // together with the cell's side byte.
  Mover m{0, cell[1], false};
  if (cell[0] != 0 && cell[0] < BATTLE_UNIT_COUNT) {
    const BattleUnit& u = gBattleUnits[cell[0]];
    m.moveType = u.moveType;
    m.flier = u.unitCategory == UNIT_CATEGORY_FLIER;
  }
  return m;
}

struct Neighbour {
  int dr, dc;
  u8 code;  // direction code of the neighbour toward the tile it came from
};
// The code stored on a neighbour points back at its source. For example, the tile at row - 1 is
// reached from the row after it, and StepBack's ++row returns there.
constexpr Neighbour kNeighbours[4] = {{-1, 0, DIR_FROM_ROW_AFTER},
                                      {1, 0, DIR_FROM_ROW_BEFORE},
                                      {0, -1, DIR_FROM_COLUMN_AFTER},
                                      {0, 1, DIR_FROM_COLUMN_BEFORE}};

class Fill {
 public:
  Fill(FillKind kind, int budget, u8* layer, u8* maxLayer)
      : kind_(kind), budget_(budget), layer_(layer), maxLayer_(maxLayer) {}

  void Run(int row, int column, int startValue, const Mover& mover) {
    // Cleared first because any nonzero cell counts as already reached.
    ClearLayer(layer_);
    if (mover.flier) PrepareFlierMap(mover.side);
    *LayerCell(layer_, row, column) = static_cast<u8>(startValue);
    // Waves left once the first ring is entered; the start's neighbours are placed with budget -
    // 1.
    int left = budget_ - 1;
    TileList lists[2];
    int now = 0;
    lists[now].Push(row, column);
    int pending = 0;
    for (;;) {
      TileList& current = lists[now];
      TileList& next = lists[now ^ 1];
      next.Clear();
      int r, c;
      while (current.Pop(&r, &c)) {
        const int from = static_cast<s8>(HeightCell(r, c)[0]);
        for (const Neighbour& n : kNeighbours) {
          const int nr = r + n.dr, nc = c + n.dc;
          if (!InsideMapBounds(nr, nc)) continue;
          const u8 side = UnitCell(nr, nc)[1];
          const u8* ground = HeightCell(nr, nc);
          u8* cell = LayerCell(layer_, nr, nc);
          // A step is stopped by a unit of another side, by a terrain byte that reads negative as
          // s8, or by a cell already reached. Units of the mover's own side can be passed through.
          if ((side != 0 && side != mover.side) || static_cast<s8>(ground[1]) < 0 || *cell != 0) continue;
          const int cost = StepCost(mover.moveType, from, static_cast<s8>(ground[0]), ground[1]);
          if (cost == 0) {
            // A free step takes this wave's value and spreads further only while waves are left.
            Place(cell, nr, nc, ValueAt(left, n.code));
            if (left > 0) next.Push(nr, nc);
          } else if (cost <= MAX_STEP_COST && left - cost >= 0) {
            const u8 value = ValueAt(left - cost, n.code);
            gBuckets[cost][gBucketFill[cost]++] = {static_cast<u8>(nr), static_cast<u8>(nc), value,
                                                   static_cast<u8>(left - cost)};
            Raise(nr, nc, value);
            ++pending;
          }
        }
      }
      // The wave ends: steps queued for it take the cells that are still free.
      for (int i = 0; i < gBucketFill[0]; ++i) {
        BucketEntry& e = gBuckets[0][i];
        u8* cell = LayerCell(layer_, e.row, e.column);
        // If a cheaper route has already placed the cell, the queued value is dropped.
        if (*cell == 0) {
          Place(cell, e.row, e.column, e.value);
          if (e.left > 0) next.Push(e.row, e.column);
        }
        e.row = 0xFF;
      }
      pending -= gBucketFill[0];
      RotateBuckets();
      // The flood stops only when no queued step waits and the next wave is empty.
      if (pending == 0 && next.Empty()) break;
      --left;
      now ^= 1;
    }
    if (mover.flier) {
      RestoreFlierMap();
      // Once the real map is back, tiles whose own terrain is TERRAIN_OBSTACLE leave the reach.
      // The direction fill keeps them, so chains that pass through them still lead back to the
      // start.
      if (kind_ != FillKind::Direction) DropObstacles();
    }
  }

 private:
  u8 ValueAt(int left, u8 code) const {
    switch (kind_) {
      // Example, budget 3 over plain ground: left runs 2, 1, 0, so the rings get 1, 2 and 3, and
      // the start keeps its 1. A cost-1 step in wave one is placed at the end of wave two with
      // value 2, as if it had entered a wave later.
      case FillKind::Distance: return static_cast<u8>(budget_ - left);
      case FillKind::Direction: return code;
      // Stores left + 1, so the last ring holds 1 and no reached cell is 0; budget 3 gives 3, 2,
      // 1.
      default: return static_cast<u8>(left + 1);
    }
  }
  void Raise(int row, int column, u8 value) {
    if (!maxLayer_) return;
    u8* m = LayerCell(maxLayer_, row, column);
    // Keeps the largest value any fill wrote, since no fill clears the maximum layer. Example:
    // fills that put 3 and then 5 on a tile leave 5.
    if (*m < value) *m = value;
  }
  void Place(u8* cell, int row, int column, u8 value) {
    *cell = value;
    Raise(row, column, value);
  }
  void DropObstacles() {
    for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r)
      for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c)
        if (InsideMapBounds(r, c) && HeightCell(r, c)[1] == TERRAIN_OBSTACLE) *LayerCell(layer_, r, c) = 0;
  }
  static void ClearLayer(u8* layer) {
    for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r)
      for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c)
        if (InsideMapBounds(r, c)) *LayerCell(layer, r, c) = 0;
  }

  FillKind kind_;
  int budget_;
  u8* layer_;
  u8* maxLayer_;
};

// Budgets are bytes.
int BudgetByte(int budget) { return budget & 0xFF; }

}  // namespace

int StepCost(int moveType, int from, int to, int terrain) {
  // Move types or terrain codes outside the tables count as forbidden.
  if (moveType < 0 || moveType >= MOVE_TYPE_COUNT || terrain < 0 || terrain >= TERRAIN_CODE_COUNT) return STEP_NEVER;
  const int d = to - from;
  const int steps = std::abs(d);
  if (steps >= HEIGHT_STEP_COUNT) return STEP_NEVER;
  // Level ground uses the climb entry for 0 steps. Example: type 7 going down one step onto
  // terrain 7 costs 0 + 1 = 1, and type 1 climbing one step onto terrain 2 costs 1 + 1 = 2.
  const u8 hc = d < 0 ? DescentCostTable[moveType][steps] : ClimbCostTable[moveType][steps];
  const u8 tc = TerrainCostTable[moveType][terrain];
  if (hc == STEP_NEVER || tc == STEP_NEVER) return STEP_NEVER;
  return tc + hc;
}

bool InsideMapBounds(int row, int column) {
  // Rows 0..27 and columns 0..63 whatever the bounds say, so a scan never
  // leaves the grids.
  return row >= MapBounds.minRow && row <= MapBounds.maxRow && column >= MapBounds.minColumn &&
         column <= MapBounds.maxColumn && row >= 0 && row < TILE_MAP_LAST_ROW && column >= 0 &&
         column < TILE_MAP_COLUMNS - 1;
}

void ClearRangeGrid(int layer) {
  u8* cells = RangeLayer(layer);
  if (!cells) return;
  for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r)
    for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c)
      if (InsideMapBounds(r, c)) *LayerCell(cells, r, c) = 0;
}

// Clears the layer that the direction flood writes and TraceMovePath walks.
void ClearPathLayer() { ClearRangeGrid(MOVE_LAYER_ID); }

void FillMoveRange(int row, int column, int budget, int layer) {
  ResetBuckets();
  u8* cells = RangeLayer(layer);
  if (!cells || !InsideMapBounds(row, column)) return;
  budget = BudgetByte(budget);
  // A budget of 0, or any multiple of 256, marks only the start with 1 and runs no fill.
  if (budget == 0) {
    *LayerCell(cells, row, column) = 1;
    return;
  }
  Fill(FillKind::Distance, budget, cells, nullptr).Run(row, column, 1, MoverOn(row, column));
}

void FillCountdownFrom(int row, int column, int budget, int layer, int moverRow, int moverColumn) {
  ResetBuckets();
  u8* cells = RangeLayer(layer);
  if (!cells || !InsideMapBounds(row, column)) return;
  // 100, 100 stands for the start tile itself, so FillCountdown moves as the unit standing there.
  // Otherwise the unit at (moverRow, moverColumn) sets the move type, side and flying.
  if (moverRow == 100 && moverColumn == 100) {
    moverRow = row;
    moverColumn = column;
  }
  // A mover out of bounds leaves the layer untouched.
  if (!InsideMapBounds(moverRow, moverColumn)) return;
  budget = BudgetByte(budget);
  if (budget == 0) return;  // callers always pass at least 1
  // The start holds budget + 1; a budget of 255 keeps it at 255 rather
  // than wrapping to 0, which would let the fill walk back over it.
  const int start = budget < 255 ? budget + 1 : 255;
  Fill(FillKind::Countdown, budget, cells, nullptr).Run(row, column, start, MoverOn(moverRow, moverColumn));
}

void FillCountdown(int row, int column, int budget, int layer) {
  FillCountdownFrom(row, column, budget, layer, 100, 100);
}

void FillCountdownMax(int row, int column, int budget, int layerTmp, int layerMax) {
  ResetBuckets();
  u8* cells = RangeLayer(layerTmp);
  u8* maxCells = RangeLayer(layerMax);
  if (!cells || !maxCells || !InsideMapBounds(row, column)) return;
  budget = BudgetByte(budget);
  if (budget == 0) return;
  // The start holds budget rather than budget + 1, so the start and the first ring both hold
  // budget.
  Fill(FillKind::CountdownMax, budget, cells, maxCells).Run(row, column, budget, MoverOn(row, column));
}

void FloodMoveRange(int row, int column, int budget, int layer) {
  ResetBuckets();
  u8* cells = RangeLayer(layer);
  if (!cells || !InsideMapBounds(row, column)) return;
  budget = BudgetByte(budget);
  if (budget == 0) {
    // In this budget-0 case the layer is cleared here, before the start is marked.
    ClearRangeGrid(layer);
    *LayerCell(cells, row, column) = DIR_START;
    return;
  }
  Fill(FillKind::Direction, budget, cells, nullptr).Run(row, column, DIR_START, MoverOn(row, column));
}

// Always writes MOVE_LAYER_ID, the layer TraceMovePath reads.
void FloodMoveRangeMenu(int row, int column, int budget) { FloodMoveRange(row, column, budget, MOVE_LAYER_ID); }

void PrepareFlierMap(int side) {
  for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r)
    for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c) {
      if (!InsideMapBounds(r, c)) continue;
      u8* unit = UnitCell(r, c);
      u8* ground = HeightCell(r, c);
      FlierCell& saved = FlierBackupAt(r, c);
      // Each call must be followed by RestoreFlierMap before the next call, or the second save
      // would record the altered map.
      saved.terrain = ground[1];
      saved.unitCell = static_cast<u16>(unit[0] | unit[1] << 8);
      // An enemy unit is lifted off the map and its tile becomes obstacle terrain, or the flier
      // boundary on a boundary tile. The side test then no longer blocks the tile, and StepCost
      // decides on the terrain instead.
      if (unit[0] != 0 && unit[1] != side) {
        unit[0] = unit[1] = 0;
        ground[1] = ground[1] == TERRAIN_BOUNDARY ? TERRAIN_FLIER_BOUNDARY : TERRAIN_OBSTACLE;
      } else if (ground[1] == TERRAIN_OBSTACLE) {
        // Obstacle tiles holding no enemy lose their side byte.
        unit[1] = 0;
      }
    }
}

void RestoreFlierMap() {
  for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r)
    for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c) {
      if (!InsideMapBounds(r, c)) continue;
      const FlierCell& saved = FlierBackupAt(r, c);
      u8* unit = UnitCell(r, c);
      // Both unit bytes and the terrain byte, the only bytes PrepareFlierMap changes, come back.
      unit[0] = static_cast<u8>(saved.unitCell);
      unit[1] = static_cast<u8>(saved.unitCell >> 8);
      HeightCell(r, c)[1] = saved.terrain;
    }
}

bool StepBack(u8 code, int* row, int* column) {
  switch (code) {
    case DIR_FROM_ROW_BEFORE: --*row; break;
    case DIR_FROM_COLUMN_BEFORE: --*column; break;
    case DIR_FROM_ROW_AFTER: ++*row; break;
    case DIR_FROM_COLUMN_AFTER: ++*column; break;
    // Any code but the four ends the walk, as does a step out of bounds.
    default: return false;
  }
  return InsideMapBounds(*row, *column);
}

namespace {

void WritePair(int at, int row, int column) {
  PathBuffer[at] = static_cast<u8>(row);
  PathBuffer[at + 1] = static_cast<u8>(column);
}

}  // namespace

// PathBuffer holds the start in bytes 0-1, an end pair in 2-3 and the target in 4-5. From byte 6
// come the tiles between target and start, nearest the target first, closed by an end pair.
// Example: start (3, 3) and target (3, 5) through (3, 4) give (3, 3), end, (3, 5), (3, 4), end.
void TraceMovePath(int row, int column) {
  WritePair(2, PATH_END, PATH_END);
  WritePair(4, row, column);
  WritePair(0, PATH_END, PATH_END);  // until the start is found
  const u8* layer = RangeLayer(MOVE_LAYER_ID);
  if (InsideMapBounds(row, column) && *LayerCell(layer, row, column) == DIR_START) {
    // When the target is the start, bytes 4-5 become an end pair and the path is empty.
    WritePair(4, PATH_END, PATH_END);
    WritePair(0, row, column);
    return;
  }
  // A tile the flood never reached, a chain that breaks off or runs in a
  // circle all end the path at once; a path too long for the buffer ends in
  // its last pair, so the write index never wraps onto bytes 0-5.
  int r = row, c = column;
  if (!InsideMapBounds(r, c)) {
    WritePair(6, PATH_END, PATH_END);
    return;
  }
  int at = 6;
  for (;;) {
    if (!StepBack(*LayerCell(layer, r, c), &r, &c)) {
      // Bytes 0-1 keep their end pair, which tells a reader that no start was found.
      WritePair(at, PATH_END, PATH_END);
      return;
    }
    const bool start = *LayerCell(layer, r, c) == DIR_START;
    if (start) {
      WritePair(at, PATH_END, PATH_END);
      WritePair(0, r, c);
      return;
    }
    // The last pair of the buffer is kept for the end marker.
    if (at == PATH_BUFFER_SIZE - 2) break;
    WritePair(at, r, c);
    at += 2;
  }
  WritePair(at, PATH_END, PATH_END);
  // The start still goes into bytes 0-1 when the chain reaches it.
  for (int steps = 0; steps < TILE_LIST_CAPACITY; ++steps) {
    // The step bound stops a chain that runs in a circle.
    if (!StepBack(*LayerCell(layer, r, c), &r, &c)) return;
    if (*LayerCell(layer, r, c) == DIR_START) {
      WritePair(0, r, c);
      return;
    }
  }
}

}  // namespace KS_EDITION_NS
