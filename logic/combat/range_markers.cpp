/*
 * Writes range markers into range layers 0..6: climbable neighbours, plain and height-limited
 * rings of tiles within n steps, and four straight shooting lines. Each public function resolves
 * the layer through MarkerLayer and returns without writing when the id or the centre is out of
 * range. The ring fills share RingWalk, a wave walk over cells still holding 0.
 * MarkEnemyThreatArea chains them: for every enemy it floods the move range into layer 3, builds
 * each reachable tile's attack set in layer 4, and ORs both into EnemyThreatGrid.
 */
#include "logic/combat/range_markers.h"

#include <cstdlib>
#include <cstring>

#include "logic/stage/stage_grids.h"
#include "logic/stage/range_grids.h"
#include "logic/stage/tile_list.h"
#include "logic/core/battle_units.h"
#include "logic/core/game_object.h"
#include "logic/render/arc_line.h"

namespace KS_EDITION_NS {

namespace {

// Scratch layers for MarkEnemyThreatArea; their contents are overwritten for every enemy and every
// reachable tile.
constexpr int kAttackLayer = 4;
constexpr int kEnemyMoveLayer = 3;
constexpr int kEnemySide = 2;
// Attack range kinds below this mark adjacent tiles, with the kind passed as the flag, so 0 marks
// nothing; from this kind up, the kind is the cross-line length.
constexpr int kFirstLineKind = 2;

s8 HeightOf(int row, int column) { return static_cast<s8>(HeightCell(row, column)[0]); }

// Height differences are taken in 8 bits, as the heights are stored.
int HeightGap(int a, int b) { return std::abs(static_cast<s8>(a - b)); }

// The rings around a centre, wave k visiting the neighbours of wave k - 1
// last in, first out; only cells holding 0 are written or passed through.
template <typename Value>
void RingWalk(u8* layer, int row, int column, int n, Value value) {
  TileList lists[2];
  int now = 0;
  lists[now].Push(row, column);
  constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (int k = 1; k <= n && !lists[now].Empty(); ++k) {
    TileList& next = lists[now ^ 1];
    next.Clear();
    int r, c;
    while (lists[now].Pop(&r, &c))
      for (const auto& s : kSteps) {
        const int nr = r + s[0], nc = c + s[1];
        if (!InsideMapBounds(nr, nc)) continue;
        u8* cell = LayerCell(layer, nr, nc);
        // A marked cell is neither rewritten nor expanded again, so every value(k) must be nonzero
        // for the cell to count as visited.
        if (*cell != 0) continue;
        *cell = value(k);
        // Cells of the last ring are written but not pushed, so the walk never goes past n steps.
        if (k < n) next.Push(nr, nc);
      }
    now ^= 1;
  }
}

// Markers take layers 0..6 only.
u8* MarkerLayer(int layer) { return layer >= 0 && layer <= 6 ? RangeLayer(layer) : nullptr; }

template <typename Each>
void ForEachBoundsTile(Each each) {
  for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r)
    for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c)
      if (InsideMapBounds(r, c)) each(r, c);
}

}  // namespace

void MarkIfClimbable(int fromRow, int fromColumn, int row, int column, int layer) {
  u8* cells = MarkerLayer(layer);
  if (!cells || !InsideMapBounds(row, column)) return;
  u8* cell = LayerCell(cells, row, column);
  // With heights 3 and 4 the gap is 1 and the tile is marked; with 3 and 5 it stays 0. A cell that
  // is already nonzero is kept as it is.
  if (*cell == 0 && HeightGap(HeightOf(row, column), HeightOf(fromRow, fromColumn)) <= 1) *cell = 1;
}

void MarkAdjacentTiles(int row, int column, int layer, int flag) {
  if (!MarkerLayer(layer)) return;
  // The layer is cleared before the flag and centre checks, so a flag of 0 or an off-map centre
  // still leaves it empty.
  ClearRangeGrid(layer);
  // The centre's height is read only for a centre on the map.
  if (flag == 0 || !InsideMapBounds(row, column)) return;
  MarkIfClimbable(row, column, row - 1, column, layer);
  MarkIfClimbable(row, column, row, column - 1, layer);
  MarkIfClimbable(row, column, row + 1, column, layer);
  MarkIfClimbable(row, column, row, column + 1, layer);
}

void AddTilesWithin(int row, int column, int n, int layer) {
  u8* cells = MarkerLayer(layer);
  if (!cells || !InsideMapBounds(row, column)) return;
  *LayerCell(cells, row, column) = 1;
  // The centre is set first so the walk never rewrites it; with n below 1 RingWalk's loop does not
  // run and only the centre is added.
  RingWalk(cells, row, column, n, [](int) { return u8{1}; });
}

void MarkTilesWithin(int row, int column, int n, int layer) {
  u8* cells = MarkerLayer(layer);
  if (!cells || !InsideMapBounds(row, column)) return;
  ClearRangeGrid(layer);
  *LayerCell(cells, row, column) = 1;
  if (n <= 0) return;
  const int h0 = HeightOf(row, column);
  // Ring k gets n - k + 1: with n = 3 the first ring holds 3, the second 2 and the third 1, all
  // nonzero as RingWalk needs.
  RingWalk(cells, row, column, n, [n](int k) { return static_cast<u8>(n - k + 1); });
  ForEachBoundsTile([&](int r, int c) {
    u8* cell = LayerCell(cells, r, c);
    // A tile on the second ring of n = 3 holds 2; a height gap of 3 from the centre clears it,
    // while a gap of 2 keeps it. The centre's gap is 0, so it stays.
    if (*cell > 0 && *cell < HeightGap(HeightOf(r, c), h0)) *cell = 0;
  });
}

void MarkCrossLines(int row, int column, int length, int layer) {
  u8* cells = MarkerLayer(layer);
  if (!cells || !InsideMapBounds(row, column)) return;
  ClearRangeGrid(layer);
  *LayerCell(cells, row, column) = 255;
  MarkArcLine(row, column, 0, 1, length, layer);
  MarkArcLine(row, column, 0, -1, length, layer);
  MarkArcLine(row, column, 1, 0, length, layer);
  MarkArcLine(row, column, -1, 0, length, layer);
}

void MarkEnemyThreatArea() {
  // The threat grid is rebuilt from scratch on every call.
  std::memset(gEnemyThreatGridBuffer, 0, sizeof gEnemyThreatGridBuffer);
  u8* reach = RangeLayer(kEnemyMoveLayer);
  u8* attack = RangeLayer(kAttackLayer);
  for (int id = 1; id < BATTLE_UNIT_COUNT; ++id) {
    const BattleUnit& u = gBattleUnits[id];
    // Record 0 is never read; empty records, other sides and units without a sprite are skipped.
    if (u.id == 0 || u.side != kEnemySide || !u.spriteObject) continue;
    const int row = u.spriteObject->z >> 8, column = u.spriteObject->x >> 8;
    // The flood leaves the layer as it was for a unit off the map, which
    // would repeat the previous enemy's reach.
    if (!InsideMapBounds(row, column)) continue;
    FloodMoveRange(row, column, u.moveRange, kEnemyMoveLayer);
    ForEachBoundsTile([&](int r, int c) {
      // Each tile in the move flood is itself threatened and is the position from which the attack
      // set is built.
      if (*LayerCell(reach, r, c) == 0) return;
      *LayerCell(EnemyThreatGrid, r, c) = 1;
      if (u.attackRangeKind < kFirstLineKind)
        MarkAdjacentTiles(r, c, kAttackLayer, u.attackRangeKind);
      else
        MarkCrossLines(r, c, u.attackRangeKind, kAttackLayer);
      // Each marker call clears the attack layer, so this scan copies only the current tile's set;
      // the full-bounds scan runs again for every reachable tile.
      ForEachBoundsTile([&](int ar, int ac) {
        if (*LayerCell(attack, ar, ac) != 0) *LayerCell(EnemyThreatGrid, ar, ac) = 1;
      });
    });
  }
}

}  // namespace KS_EDITION_NS
