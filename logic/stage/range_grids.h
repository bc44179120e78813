// Range grids: movement tables, the flood fills that spread a unit's
// movement over the map, and the path a unit walks back along the
// direction layer.
//
// The layers themselves (ids 0..6 and 10, 30 rows x 65 columns with a 255
// frame) are the stage's, reached through RangeLayer(). A fill enters only
// cells holding 0, so the frame keeps every fill on the map.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int MOVE_TYPE_COUNT = 14;
inline constexpr int TERRAIN_CODE_COUNT = 11;  // 10 only while a flier fills
inline constexpr int HEIGHT_STEP_COUNT = 20;
inline constexpr u8 STEP_NEVER = 255;
inline constexpr int MOVE_LAYER_ID = 10;
inline constexpr int MAX_STEP_COST = 4;  // the largest finite terrain + height cost
inline constexpr int BUCKET_COUNT = MAX_STEP_COST + 1;

// Terrain codes that the fills treat specially.
inline constexpr u8 TERRAIN_BOUNDARY = 7;
inline constexpr u8 TERRAIN_OBSTACLE = 8;
inline constexpr u8 TERRAIN_FLIER_BOUNDARY = 10;
inline constexpr u8 UNIT_CATEGORY_FLIER = 4;
// Archers strike (and strike back) along straight lines.
inline constexpr u8 UNIT_CATEGORY_ARCHER = 3;

extern const u8 TerrainCostTable[MOVE_TYPE_COUNT][TERRAIN_CODE_COUNT];
extern const u8 ClimbCostTable[MOVE_TYPE_COUNT][HEIGHT_STEP_COUNT];
extern const u8 DescentCostTable[MOVE_TYPE_COUNT][HEIGHT_STEP_COUNT];
extern const u8 MoveRangeTable[MOVE_TYPE_COUNT];

// The extra cost of stepping from a tile of height `from` onto one of
// height `to` and terrain `terrain`: terrain plus height cost, or
// STEP_NEVER. Indexes outside the tables cost STEP_NEVER.
int StepCost(int moveType, int from, int to, int terrain);

// Direction codes of FloodMoveRange: where the tile a cell was entered from
// lies.
inline constexpr u8 DIR_FROM_ROW_BEFORE = 1;
inline constexpr u8 DIR_FROM_COLUMN_BEFORE = 2;
inline constexpr u8 DIR_FROM_ROW_AFTER = 3;
inline constexpr u8 DIR_FROM_COLUMN_AFTER = 4;
inline constexpr u8 DIR_START = 255;
// One step from (row, column) toward the tile a direction code names; false
// when the code is not 1..4 or the step leaves MapBounds.
bool StepBack(u8 code, int* row, int* column);

// A tile of the bounds, which every scan and clear covers.
bool InsideMapBounds(int row, int column);
// The cell of (row, column) in a layer; the caller keeps to rows -1..28.
inline u8* LayerCell(u8* layer, int row, int column) { return layer + row * 65 + column; }
inline const u8* LayerCell(const u8* layer, int row, int column) { return layer + row * 65 + column; }

void ClearRangeGrid(int layer);  // zeroes the layer inside MapBounds
void ClearPathLayer();           // the same for layer 10

// Cost distance from the unit on (row, column): the start 1, a tile k
// waves away k. Budget 0 marks the start only, keeping the rest.
void FillMoveRange(int row, int column, int budget, int layer);
// Countdown fill from (row, column), moving like the unit on (moverRow,
// moverColumn), or like the unit on the start when both are 100.
void FillCountdownFrom(int row, int column, int budget, int layer, int moverRow, int moverColumn);
void FillCountdown(int row, int column, int budget, int layer);
// Countdown into layerTmp, raising layerMax to every value placed or queued.
void FillCountdownMax(int row, int column, int budget, int layerTmp, int layerMax);
// Direction codes back to the start (which holds 255).
void FloodMoveRange(int row, int column, int budget, int layer);
void FloodMoveRangeMenu(int row, int column, int budget);  // into layer 10

// Fliers: other sides' units become Obstacles (or terrain 10 on Boundary
// ground) and Obstacles lose their side byte; the restore puts it all back.
void PrepareFlierMap(int side);
void RestoreFlierMap();

// The walk from the start to a traced tile, read back from layer 10:
// bytes 0-1 the start, 2-3 255 255, 4-5 the traced tile (255 255 when it is
// the start), then the tiles back toward the start and 255 255.
inline constexpr int PATH_BUFFER_SIZE = 256;
inline constexpr u8 PATH_END = 255;
extern u8 PathBuffer[PATH_BUFFER_SIZE];
void TraceMovePath(int row, int column);

}  // namespace KS_EDITION_NS
