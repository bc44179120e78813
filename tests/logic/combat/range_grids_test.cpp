// Movement fills, the walked path and the attack and threat markers, on
// small battle fixtures.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "logic/stage/stage_grids.h"
#include "logic/stage/range_grids.h"
#include "logic/combat/range_markers.h"
#include "logic/core/battle_units.h"
#include "logic/render/arc_line.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// The ASSERT ends only this helper, not the calling test, so a fixture that fails to load prints
// its error and the test goes on with whatever the grids hold.
void LoadField(BattleFixture& f, const std::string& text) { ASSERT_TRUE(f.Load(text)) << f.Error(); }

// The cells inside MapBounds, a row a line.
std::string Rows(const u8* cells) {
  // Builds one text line per map row, with cells separated by single spaces and each row ended by
  // a newline, so a two-by-three layer reads "a b c\nd e f\n". Only cells inside MapBounds are
  // printed, never the frame around them.
  std::string out;
  for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r) {
    for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c) {
      if (c != MapBounds.minColumn) out += ' ';
      // Each byte is printed as its decimal value, so the frame value 255 reads as a number, not a
      // character.
      out += std::to_string(*LayerCell(cells, r, c));
    }
    out += '\n';
  }
  return out;
}
// Prints range layer number `layer` in the row format that every expected string below follows.
std::string LayerRows(int layer) { return Rows(RangeLayer(layer)); }

// The tile a placed unit stands on.
void UnitTile(int id, int* row, int* column) {
  *row = gBattleUnits[id].spriteObject->z >> 8;
  *column = gBattleUnits[id].spriteObject->x >> 8;
}

// Each case loads its own map with unit 1 on the marked tile, fills layer 3 from that tile with
// the given budget and compares the whole layer. Reached cells hold their wave number, with the
// start and its first step both reading 1; unreached cells read 0. In "plain walk", budget 2 gives
// 1 1 2 0.
TEST(KS_EDITION_NAME(RangeGrids), FillMoveRangeCostsWavesByTerrainHeightAndUnits) {
  struct Case {
    const char* what;
    std::string map;
    int budget;
    const char* expected;
  } cases[] = {
      {"plain walk", "0@1 0 0 0\nunit 1 moveType=1", 2, "1 1 2 0\n"},
      {"moveType 0 stays", "0@1 0 0\nunit 1 moveType=0", 5, "1 0 0\n"},
      {"Thicket a wave later", "0@1 2 0 0\nunit 1 moveType=1", 3, "1 2 3 0\n"},
      {"Thicket out of reach", "0@1 2\nunit 1 moveType=1", 1, "1 0\n"},
      {"two-step climb, moveType 1", "0@1 0^2 0^2\nunit 1 moveType=1", 3, "1 0 0\n"},
      {"two-step climb, moveType 9", "0@1 0^2 0^2\nunit 1 moveType=9", 3, "1 0 0\n"},
      {"two-step climb, moveType 3", "0@1 0^2 0^2\nunit 1 moveType=3", 2, "1 2 0\n"},
      {"two-step descent, moveType 2", "0^2@1 0 0\nunit 1 moveType=2", 3, "1 2 3\n"},
      {"two-step descent, moveType 3", "0^2@1 0 0\nunit 1 moveType=3", 3, "1 1 2\n"},
      {"own side passed", "0@1 0@2 0\nunit 1 moveType=1\nunit 2 side=1", 3, "1 1 2\n"},
      {"other side blocks", "0@1 0@2 0\nunit 1 moveType=1\nunit 2 side=2", 3, "1 0 0\n"},
      {"Water never", "0@1 4 0\nunit 1 moveType=1", 5, "1 0 0\n"},
      {"flier over an enemy", "0@1 0@2 0\nunit 1 moveType=7 unitCategory=4\nunit 2 side=2", 4, "1 3 4\n"},
      {"flier over an Obstacle", "0@1 8 0\nunit 1 moveType=7 unitCategory=4", 4, "1 0 4\n"},
      {"flier that cannot cross", "0@1 0@2 0\nunit 1 moveType=11 unitCategory=4\nunit 2 side=2", 6, "1 0 0\n"},
      {"column 0 and maxCol", "0 0 0@1\n0@2 0 0\nunit 1 moveType=1\nunit 2 moveType=1", 9, "2 1 1\n3 2 1\n"},
  };
  // A fresh BattleFixture per case keeps one case's layer contents and unit placements out of the
  // next.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BattleFixture f;
    LoadField(f, k.map);
    int row, column;
    UnitTile(1, &row, &column);
    // The arguments are the start row and column, the budget and the layer to write.
    FillMoveRange(row, column, k.budget, 3);
    EXPECT_EQ(LayerRows(3), k.expected);
  }
}

TEST(KS_EDITION_NAME(RangeGrids), FillsKeepInsideTheFrameAndRestoreFlierGround) {
  BattleFixture f;
  LoadField(f, "0 0@2 0\n0@1 0 0@3\nunit 1 moveType=7 unitCategory=4\nunit 2 side=2\nunit 3 side=2");
  // These are the bytes that gTileUnitMap must hold at offsets 2 and 3 once the fill returns.
  const u8 unitBefore[2] = {2, 2};
  FillMoveRange(1, 0, 9, 3);
  EXPECT_EQ(LayerRows(3), "1 4 5\n1 1 4\n");
  // The flier's view of the map is undone.
  EXPECT_EQ(std::memcmp(gTileUnitMap + 2, unitBefore, 2), 0);
  // The terrain byte of the enemy tile (0,1) must read 0 after the fill.
  EXPECT_EQ(HeightCell(0, 1)[1], 0);
  // Nothing outside the bounds was written: row 2 and column 3 are the frame.
  EXPECT_EQ(*LayerCell(RangeLayer(3), 2, 0), 255);
  EXPECT_EQ(*LayerCell(RangeLayer(3), 1, 3), 255);
  // LayerCell also accepts row -1, the frame row above the map.
  EXPECT_EQ(*LayerCell(RangeLayer(3), -1, 1), 255);

  // Budget 0 marks the start and keeps the rest of the layer; a start
  // outside the bounds writes nothing.
  FillMoveRange(0, 2, 0, 3);
  // The budget-0 fill replaced the 5 on (0,2) with 1 and kept every other cell.
  EXPECT_EQ(LayerRows(3), "1 4 1\n1 1 4\n");
  // Row 5, column 5 lies outside this two-by-three map, so nothing is written.
  FillMoveRange(5, 5, 3, 3);
  // Row -1 is a frame row, so the flood writes nothing; it does not even clear the layer.
  FloodMoveRange(-1, 0, 3, 3);
  EXPECT_EQ(LayerRows(3), "1 4 1\n1 1 4\n");
  // Unlike the fill, the flood clears the layer first. With budget 0 only the start (1,0) is
  // marked, with 255, and the 1s and 4s left by the fills become 0.
  FloodMoveRange(1, 0, 0, 3);
  EXPECT_EQ(LayerRows(3), "0 0 0\n255 0 0\n");
}

// A countdown writes budget + 1 on the start and one less per plain step. Budget 3 from (0,0)
// gives 4, then 3, down to 1 on (1,2). The Thicket on (0,2) reads 1, two below its neighbour,
// because entering it costs two.
TEST(KS_EDITION_NAME(RangeGrids), CountdownFillsAndTheirMaximum) {
  BattleFixture f;
  LoadField(f, "0@1 0 2 0\n0 0 0 0@2\nunit 1 moveType=1\nunit 2 moveType=11");
  FillCountdown(0, 0, 3, 2);
  EXPECT_EQ(LayerRows(2), "4 3 1 0\n3 2 1 0\n");
  // Starting from unit 2's tile but moving as unit 1: the Thicket is out of
  // reach, where unit 2 would cross it freely.
  FillCountdownFrom(1, 3, 2, 2, 0, 0);
  // The start (1,3) reads budget + 1 = 3, and row 0's earlier 4 3 1 is gone, so the countdown
  // clears the layer before writing.
  EXPECT_EQ(LayerRows(2), "0 0 0 2\n0 1 2 3\n");
  // With unit 2's own moveType 11 the Thicket reads 1, one below its neighbour (0,3).
  FillCountdown(1, 3, 2, 2);
  EXPECT_EQ(LayerRows(2), "0 0 1 2\n0 1 2 3\n");
  ClearRangeGrid(5);
  *LayerCell(RangeLayer(5), 1, 1) = 9;
  // The next two checks show layer 4 and layer 5 after this call. Layer 5 takes, cell by cell, the
  // larger of its old value and the countdown.
  FillCountdownMax(0, 0, 3, 4, 5);
  EXPECT_EQ(LayerRows(4), "3 3 1 0\n3 2 1 0\n");
  // The start is not raised, nor a cell already higher.
  EXPECT_EQ(LayerRows(5), "0 3 1 0\n3 9 1 0\n");
}

// StepCost(moveType, from height, to height, terrain) answers 255 for any index past its tables
// instead of reading beyond them. For moveType 13, a step from 0 to height 19 costs 0, but height
// 20, -100 or 100 gives 255. Terrains 11 and 127 and moveTypes 14 and 255 also give 255.
TEST(KS_EDITION_NAME(RangeGrids), BadIndexesNeverReadPastTheTables) {
  struct Case {
    int moveType, from, to, terrain, cost;
  } cases[] = {
      {1, 0, 1, 2, 2},    {3, 2, 0, 0, 0},     {2, 2, 0, 3, 2},       {13, 0, 19, 0, 0},
      {13, 0, 20, 0, 255}, {13, 20, 0, 0, 255}, {13, -100, 100, 0, 255}, {1, 0, 0, 11, 255},
      {1, 0, 0, 127, 255}, {14, 0, 0, 0, 255},  {255, 0, 0, 0, 255},    {7, 0, 0, 10, 3},
  };
  // Failures print the four inputs, since these cases carry no name.
  for (const Case& k : cases)
    EXPECT_EQ(StepCost(k.moveType, k.from, k.to, k.terrain), k.cost)
        << k.moveType << " " << k.from << " " << k.to << " " << k.terrain;

  // A unit id beyond the table moves nowhere; a moveType beyond it neither.
  BattleFixture f;
  // moveType 14 lies past the table, so the fill reaches only the start.
  LoadField(f, "0@1 0 0\nunit 1 moveType=14");
  FillMoveRange(0, 0, 4, 3);
  EXPECT_EQ(LayerRows(3), "1 0 0\n");
  // Byte 0 of gTileUnitMap is set to 40, a unit id past the table; the fill still marks only the
  // start.
  gTileUnitMap[0] = 40;
  FillMoveRange(0, 0, 4, 3);
  EXPECT_EQ(LayerRows(3), "1 0 0\n");
  FloodMoveRange(0, 0, 4, 3);
  // The flood marks its start 255 and nothing else.
  EXPECT_EQ(LayerRows(3), "255 0 0\n");
}

// A map of rows x columns with the unit 1 on (0, 0) and every cell `cell`.
std::string WholeMap(int rows, int columns, const char* cell, const char* units) {
  // Writes rows x columns copies of `cell` separated by spaces, adds "@1" only on (0,0), then
  // appends `units` as the unit lines.
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (c) text += ' ';
      text += cell;
      if (r == 0 && c == 0) text += "@1";
    }
    text += '\n';
  }
  return text + units;
}

TEST(KS_EDITION_NAME(RangeGrids), TheLargestMapFitsTheListsAndBuckets) {
  BattleFixture f;
  LoadField(f, WholeMap(28, 64, "0", "unit 1 moveType=1"));
  FloodMoveRange(0, 0, 255, 2);
  FillMoveRange(0, 0, 255, 3);
  int flooded = 0;
  for (int r = 0; r < 28; ++r)
    for (int c = 0; c < 64; ++c) flooded += *LayerCell(RangeLayer(2), r, c) != 0;
  // All 1792 cells are reached by the flood with budget 255.
  EXPECT_EQ(flooded, 28 * 64);
  // The far corner lies 27 + 63 = 90 plain steps from (0,0), and the fill writes that wave number.
  EXPECT_EQ(*LayerCell(RangeLayer(3), 27, 63), 90);

  // Thicket everywhere: every step waits in a bucket.
  LoadField(f, WholeMap(28, 64, "2", "unit 1 moveType=1"));
  FillMoveRange(0, 0, 255, 3);
  // Thicket doubles every step: 2 x 90 = 180 at the far corner and 2 x 20 = 40 at (10,10).
  EXPECT_EQ(*LayerCell(RangeLayer(3), 27, 63), 180);
  EXPECT_EQ(*LayerCell(RangeLayer(3), 10, 10), 40);
}

// Walks the direction codes from (row, column) to the start, summing the
// wave cost of each step; -1 when the codes do not lead there.
int PathCost(int row, int column, int moveType) {
  // Layer 2 holds the flood's direction codes in the random-map test below.
  const u8* codes = RangeLayer(2);
  int cost = 0;
  // The step limit equals the cell count of the largest map, so a circular chain returns -1
  // instead of looping.
  for (int steps = 0; steps < 28 * 64; ++steps) {
    const u8 code = *LayerCell(codes, row, column);
    if (code == DIR_START) return cost;
    int r = row, c = column;
    // Each code points to the tile the wave came from: 1 the row above, 2 the column before, 3 the
    // row below, 4 the column after.
    switch (code) {
      case 1: --r; break;
      case 2: --c; break;
      case 3: ++r; break;
      case 4: ++c; break;
      default: return -1;
    }
    // A step costs one wave plus StepCost from the previous tile's height to this tile's height,
    // on this tile's terrain. Heights are read as s8 so the -1 heights of the random maps stay
    // negative.
    cost += 1 + StepCost(moveType, static_cast<s8>(HeightCell(r, c)[0]), static_cast<s8>(HeightCell(row, column)[0]),
                         HeightCell(row, column)[1]);
    row = r;
    column = c;
  }
  return -1;
}

TEST(KS_EDITION_NAME(RangeGrids), FloodAndFillAgreeOnRandomMaps) {
  // A fixed seed gives the same 40 maps on every run, and SCOPED_TRACE prints the text of any
  // failing map.
  std::mt19937 rng(34);
  // The walkers skip moveTypes 0, 7 and 8. The terrain string draws 0 four times as often as 2, 3
  // or 5.
  const int walkers[] = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13};
  const char terrains[] = "00001123577";
  for (int map = 0; map < 40; ++map) {
    const int rows = 4 + static_cast<int>(rng() % 6), columns = 4 + static_cast<int>(rng() % 8);
    const int moveType = walkers[rng() % 11];
    const int sr = static_cast<int>(rng() % rows), sc = static_cast<int>(rng() % columns);
    std::string text;
    int nextId = 2;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        if (c) text += ' ';
        text += terrains[rng() % 11];
        // Heights run from -1 to 2.
        text += "^" + std::to_string(static_cast<int>(rng() % 4) - 1);
        if (r == sr && c == sc)
          text += "@1";
        else if (nextId < 10 && rng() % 8 == 0)
          text += "@" + std::to_string(nextId++);
      }
      text += '\n';
    }
    text += "unit 1 moveType=" + std::to_string(moveType) + "\n";
    // Units 2 up to 9 take sides by id: odd ids side 1, even ids side 2.
    for (int id = 2; id < nextId; ++id) text += "unit " + std::to_string(id) + " side=" + (id % 2 ? "1" : "2") + "\n";
    const int budget = 1 + static_cast<int>(rng() % 8);
    SCOPED_TRACE(text + "budget " + std::to_string(budget));
    BattleFixture f;
    LoadField(f, text);
    FloodMoveRange(sr, sc, budget, 2);
    FillMoveRange(sr, sc, budget, 3);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const u8 code = *LayerCell(RangeLayer(2), r, c);
        const u8 distance = *LayerCell(RangeLayer(3), r, c);
        // Flood and fill must reach exactly the same cells.
        ASSERT_EQ(code != 0, distance != 0) << r << "," << c;
        if (!code) continue;
        const int cost = PathCost(r, c, moveType);
        ASSERT_GE(cost, 0) << r << "," << c;
        EXPECT_LE(cost, budget);
        // A reached cell's fill value is its walked cost, within the budget, with the start's cost
        // 0 shown as 1.
        EXPECT_EQ(std::max(cost, 1), distance) << r << "," << c;
      }
  }
}

// Copies the first `bytes` bytes of PathBuffer as ints, so a whole prefix compares in one
// EXPECT_EQ.
std::vector<int> Path(int bytes) { return std::vector<int>(PathBuffer, PathBuffer + bytes); }

// Unit 1 stands on (2,0) with Thicket on (1,1). In PathBuffer the first pair holds the start the
// chain reached, or 255 255 if it never got there. A 255 pair follows, then the walked tiles from
// the destination back toward the start, then a closing 255 pair.
TEST(KS_EDITION_NAME(RangeGridsPath), TraceMovePathWalksBackToTheStart) {
  BattleFixture f;
  LoadField(f, "0 0 0\n0 2 0\n0@1 0 0\nunit 1 moveType=1");
  FloodMoveRangeMenu(2, 0, 4);
  TraceMovePath(2, 0);
  // Tracing the start itself lists no tiles.
  EXPECT_EQ(Path(6), (std::vector<int>{2, 0, 255, 255, 255, 255}));
  TraceMovePath(0, 2);
  // Two paths cost the same; the wave that is read last in, first out
  // reaches (0, 2) first from below.
  EXPECT_EQ(Path(12), (std::vector<int>{2, 0, 255, 255, 0, 2, 1, 2, 2, 2, 2, 1}));
  EXPECT_EQ(Path(14)[12], 255);
  EXPECT_EQ(Path(14)[13], 255);

  // Unreached tiles, broken and circular chains end the path at once.
  std::memset(PathBuffer, 7, sizeof PathBuffer);
  // PathBuffer was just filled with 7, so every 255 expected below was written by the trace.
  ClearPathLayer();
  TraceMovePath(1, 1);
  EXPECT_EQ(Path(8), (std::vector<int>{255, 255, 255, 255, 1, 1, 255, 255}));
  u8* codes = RangeLayer(MOVE_LAYER_ID);
  *LayerCell(codes, 0, 0) = 4;  // (0,0) -> (0,1) -> (0,0) ...
  *LayerCell(codes, 0, 1) = 2;
  // The loop between (0,0) and (0,1) never reaches the start. The walk runs until the index hits
  // the buffer's end, and the last pair, bytes 254 and 255, takes the end mark.
  TraceMovePath(0, 0);
  EXPECT_EQ(Path(6), (std::vector<int>{255, 255, 255, 255, 0, 0}));
  EXPECT_EQ(PathBuffer[254], 255);
  EXPECT_EQ(PathBuffer[255], 255);
  *LayerCell(codes, 0, 1) = 1;  // points off the map
  // Code 1 on (0,1) points to row -1, so the walk stops after (0,1) and closes the path there.
  TraceMovePath(0, 0);
  EXPECT_EQ(Path(10), (std::vector<int>{255, 255, 255, 255, 0, 0, 0, 1, 255, 255}));
}

TEST(KS_EDITION_NAME(RangeGridsPath), ALongPathStopsBeforeTheIndexWraps) {
  BattleFixture f;
  LoadField(f, WholeMap(28, 64, "0", "unit 1 moveType=1"));
  ClearPathLayer();
  // The start at (0, 0), row 0 entered from the left, row 1 from the right:
  // (1, c) lies 127 - c tiles from the start.
  u8* codes = RangeLayer(MOVE_LAYER_ID);
  *LayerCell(codes, 0, 0) = DIR_START;
  // Each row-0 cell after column 0 points back to its left neighbour, so the chain runs along row
  // 0 to the start.
  for (int c = 1; c < 64; ++c) *LayerCell(codes, 0, c) = DIR_FROM_COLUMN_BEFORE;
  *LayerCell(codes, 1, 63) = DIR_FROM_ROW_BEFORE;
  // Row 1 points rightward to (1,63), which points up to (0,63).
  for (int c = 0; c < 63; ++c) *LayerCell(codes, 1, c) = DIR_FROM_COLUMN_AFTER;
  TraceMovePath(1, 2);  // 124 tiles follow: the end mark takes the last pair
  EXPECT_EQ(Path(8), (std::vector<int>{0, 0, 255, 255, 1, 2, 1, 3}));
  // (1,2) to (1,63) is 62 tiles and (0,63) to (0,1) another 63. These 125 pairs fill bytes 4 to
  // 253, ending on (0,1), with the end mark in 254 and 255.
  EXPECT_EQ(std::vector<int>(PathBuffer + 252, PathBuffer + 256), (std::vector<int>{0, 1, 255, 255}));
  TraceMovePath(1, 1);  // 125 tiles would push the index past the end
  // One tile more than fits: (0,1) is dropped and (0,2) is the last pair kept. The end mark stays
  // at 254 and the first pair still shows the start.
  EXPECT_EQ(Path(8), (std::vector<int>{0, 0, 255, 255, 1, 1, 1, 2}));
  EXPECT_EQ(std::vector<int>(PathBuffer + 252, PathBuffer + 256), (std::vector<int>{0, 2, 255, 255}));
  TraceMovePath(1, 0);
  // Two tiles too many, so the list now ends on (0,3).
  EXPECT_EQ(Path(8), (std::vector<int>{0, 0, 255, 255, 1, 0, 1, 1}));
  EXPECT_EQ(std::vector<int>(PathBuffer + 252, PathBuffer + 256), (std::vector<int>{0, 3, 255, 255}));
}

TEST(KS_EDITION_NAME(RangeGridsMarkers), RingsAndTheirHeightRule) {
  BattleFixture f;
  LoadField(f, "0 0 0 0 0\n0 0^2 0 0 0\n0 0 0@1 0^3 0^2\n0 0 0 0 0\n0 0 0 0 0");
  // The arguments are the centre row and column, the distance and the layer; distance 0 marks only
  // the centre, with 1.
  MarkTilesWithin(2, 2, 0, 0);
  EXPECT_EQ(LayerRows(0), "0 0 0 0 0\n0 0 0 0 0\n0 0 1 0 0\n0 0 0 0 0\n0 0 0 0 0\n");
  MarkTilesWithin(2, 2, 2, 0);
  // The first-ring tile 3 high is dropped, the second-ring tiles 2 high too,
  // but the walk went on through them.
  EXPECT_EQ(LayerRows(0), "0 0 1 0 0\n0 0 2 1 0\n1 2 1 0 0\n0 1 2 1 0\n0 0 1 0 0\n");
  // With the centre at (2,1), the 2-high (1,1) is a first-ring tile and is marked 2. Every mark of
  // the previous call is gone, so each call rewrites the layer.
  MarkTilesWithin(2, 1, 2, 0);
  EXPECT_EQ(LayerRows(0), "0 1 0 0 0\n1 2 1 0 0\n2 1 2 0 0\n1 2 1 0 0\n0 1 0 0 0\n");

  // A later area stops at the cells of an earlier one.
  ClearRangeGrid(0);
  // AddTilesWithin writes 1s over the layer's existing contents instead of clearing it.
  AddTilesWithin(0, 0, 1, 0);
  AddTilesWithin(0, 2, 2, 0);
  EXPECT_EQ(LayerRows(0), "1 1 1 1 1\n1 1 1 1 0\n0 0 1 0 0\n0 0 0 0 0\n0 0 0 0 0\n");
  // Starts outside the map, (9,9) and row -1, change nothing; MarkTilesWithin does not clear the
  // layer for them either.
  AddTilesWithin(9, 9, 2, 0);
  MarkTilesWithin(-1, 0, 2, 0);
  EXPECT_EQ(LayerRows(0), "1 1 1 1 1\n1 1 1 1 0\n0 0 1 0 0\n0 0 0 0 0\n0 0 0 0 0\n");
}

TEST(KS_EDITION_NAME(RangeGridsMarkers), MeleeNeighboursAndShootingLines) {
  BattleFixture f;
  LoadField(f, "0 0^2 0\n0 0 0^1\n0 0 0");
  *LayerCell(RangeLayer(0), 2, 2) = 5;
  MarkAdjacentTiles(1, 1, 0, 0);
  EXPECT_EQ(LayerRows(0), "0 0 0\n0 0 0\n0 0 0\n");
  MarkAdjacentTiles(1, 1, 0, 1);
  // With 1 as the last argument the neighbours (1,0), (1,2) and (2,1) are marked. (0,1), two high,
  // is not, while (1,2), one high, is.
  EXPECT_EQ(LayerRows(0), "0 0 0\n1 0 1\n0 1 0\n");
  MarkAdjacentTiles(0, 0, 0, 3);
  // From the corner (0,0) only (1,0) is marked; (0,1) is two high.
  EXPECT_EQ(LayerRows(0), "0 0 0\n1 0 0\n0 0 0\n");

  struct Case {
    const char* what;
    const char* map;
    int length;
    const char* expected;
  } lines[] = {
      {"level ground, length 5", "0@1 0 0 0 0 0 0", 5, "255 1 2 3 4 0 0\n"},
      {"level ground, length 4", "0@1 0 0 0 0 0 0", 4, "255 1 2 3 4 0 0\n"},
      {"a wall above the arc", "0@1 0 0^5 0 0 0", 6, "255 1 0 0 0 0\n"},
      {"shadow behind a high tile", "0@1 0^2 0^-1 0 0 0 0", 6, "255 1 0 3 4 5 6\n"},
      {"an Obstacle blocks and shadows", "0@1 8^2 0^-1 0 0 0 0", 6, "255 0 0 3 4 5 6\n"},
      {"the map's edge", "0 0 0@1", 8, "2 1 255\n"},
  };
  // Each line case reloads the same fixture, and unit 1's tile is the centre of the lines.
  for (const Case& k : lines) {
    SCOPED_TRACE(k.what);
    LoadField(f, k.map);
    int row, column;
    UnitTile(1, &row, &column);
    // The centre gets 255 and each cell on a line its distance. On level ground a length of 5
    // still stops at 4, the same as length 4.
    MarkCrossLines(row, column, k.length, 0);
    EXPECT_EQ(LayerRows(0), k.expected);
  }
  // A damaged frame still holds the line on the map.
  LoadField(f, "0@1 0 0\n");
  *LayerCell(RangeLayer(0), 0, 3) = 0;
  // The line runs from (0,0) along the columns for up to 12. It stops on column 2, the last map
  // column, and leaves the damaged frame cell at 0 and the start at 0.
  MarkArcLine(0, 0, 0, 1, 12, 0);
  EXPECT_EQ(*LayerCell(RangeLayer(0), 0, 3), 0);
  EXPECT_EQ(LayerRows(0), "0 1 2\n");
}

// Every case uses one 4 x 5 map: unit 1 on (2,1), and row 3 with 5-high tiles on columns 1 and 3
// and Water on column 2.
TEST(KS_EDITION_NAME(RangeGridsMarkers), ThreatOfEveryEnemy) {
  struct Case {
    const char* what;
    const char* units;
    const char* expected;
  } cases[] = {
      {"a player unit", "unit 1 side=1 moveType=1 moveRange=1 attackRangeKind=1",
       "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n"},
      {"reach kind 0", "unit 1 side=2 moveType=1 moveRange=1 attackRangeKind=0",
       "0 0 0 0 0\n0 1 0 0 0\n1 1 1 0 0\n0 0 0 0 0\n"},
      {"reach kind 1", "unit 1 side=2 moveType=1 moveRange=1 attackRangeKind=1",
       "0 1 0 0 0\n1 1 1 0 0\n1 1 1 1 0\n1 0 1 0 0\n"},
      {"shooting lines", "unit 1 side=2 moveType=0 moveRange=1 attackRangeKind=4",
       "0 1 0 0 0\n0 1 0 0 0\n1 1 1 1 1\n0 0 0 0 0\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BattleFixture f;
    LoadField(f, std::string("0 0 0 0 0\n0 0 0 0 0\n0 0@1 0 0 0\n0 0^5 4 0^5 0\n") + k.units);
    // Filling the grid with 9 first shows that every map cell is rewritten, to 0 or 1.
    std::memset(gEnemyThreatGridBuffer, 9, sizeof gEnemyThreatGridBuffer);
    MarkEnemyThreatArea();
    // A side-1 unit adds no threat. For side 2, reach kind 0 marks the move range alone and kind 1
    // grows it by a tile, except the 5-high (3,1). Kind 4 marks cross lines from a unit that
    // cannot move.
    EXPECT_EQ(Rows(EnemyThreatGrid), k.expected);
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
