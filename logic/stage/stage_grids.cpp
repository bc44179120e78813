/*
 * Loads a stage's layout and builds the per-tile grids from it. ApplyStageBounds takes the map's
 * kStages row, or the default, and sets the bounds, mesh size and row table. SetStageBounds then
 * reads the mesh file, and SetStageBoundsFromMesh decodes it into gMapTileData, zeroes the tiles
 * it did not reach and renumbers face sprites. BuildTileGrids resets and frames every grid and
 * fills heights and terrain codes. This order is required: each step reads the sizes, table or
 * sprite ids that the step before it set.
 */
#include "logic/stage/stage_grids.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "logic/core/disc_loader.h"
#include "logic/core/service_trace.h"
#include "logic/core/game_state.h"
#include "logic/core/battle_units.h"
#include "logic/core/lz_decode.h"

namespace KS_EDITION_NS {

MapBoundsRecord MapBounds;
s16 centreRow;
s16 centreColumn;
s16 meshRows;
s16 meshColumns;
s16 viewRows;
s16 viewColumns;
MapTile* MapTileRows[MAX_MESH_ROWS];

u8 gTileUnitMapBuffer[2 + TILE_UNIT_MAP_SIZE];
// The pointer skips the 2-byte guard cell and row -1 (130 bytes), so row -1 sits at offset -130
// and the guard at -132.
u8* gTileUnitMap = gTileUnitMapBuffer + 2 + TILE_UNIT_ROW_BYTES;
u8 gTileHeightMapBuffer[2 + TILE_UNIT_MAP_SIZE];
u8* gTileHeightMap = gTileHeightMapBuffer + 2 + TILE_UNIT_ROW_BYTES;
// Each layer keeps a 1-byte guard in front of row -1. RangeLayer hands out a pointer past the
// guard and row -1.
u8 gRangeGridBuffer[RANGE_LAYER_COUNT][1 + TILE_MAP_CELLS];
TileCommand gTileCommandGridBuffer[1 + TILE_MAP_CELLS];
TileCommand* gTileCommandGrid = gTileCommandGridBuffer + 1 + TILE_MAP_COLUMNS;
u8 gPropHeightGridBuffer[1 + TILE_MAP_CELLS];
u8* gPropHeightGrid = gPropHeightGridBuffer + 1 + TILE_MAP_COLUMNS;

namespace {

constexpr int kMeshTilesNumbered = 616;     // 22 x 28, whatever the map's own size
constexpr int kMeshTilesNumberedWide = 784;  // 28 x 28 on map 39
constexpr int kWideNumberingMap = 39;
constexpr s16 kFaceSpriteBase = 400;
constexpr int kLevelMap = 14;  // its code-9 tiles stand 4 steps above their first vertex
constexpr int kLastMeshMap = 68;

struct StageRow {
  s16 maxRow, maxColumn, centreRow, centreColumn, meshRows, meshColumns, viewRows, viewColumns;
  s16 meshFile;  // 0: the map has no mesh
};

// Used for any map past 68 and for maps whose row has meshFile 0. Its meshFile 0 tells
// SetStageBounds that there is nothing to load.
constexpr StageRow kDefaultStage = {21, 27, 13, 13, 22, 28, 22, 28, 0};

// Row n is map n. maxRow and maxColumn are the last indices of the battle area, which can be
// smaller than the mesh. For example, map 0 battles on rows 0..15 and columns 0..18 of a 16 x 28
// mesh, centred on (7, 9).
constexpr StageRow kStages[kLastMeshMap + 1] = {
    {15, 18, 7, 9, 16, 28, 16, 19, 198},     // 0
    {15, 23, 7, 11, 16, 28, 16, 24, 199},    // 1
    {20, 23, 10, 11, 21, 28, 21, 24, 271},   // 2
    {15, 19, 7, 9, 16, 28, 16, 20, 272},     // 3
    {19, 19, 9, 9, 20, 28, 20, 20, 273},     // 4
    {1, 63, 0, 31, 2, 64, 2, 64, 274},       // 5
    {21, 27, 13, 13, 22, 28, 22, 28, 0},     // 6: no mesh
    {21, 27, 13, 13, 22, 28, 22, 28, 0},     // 7: no mesh
    {23, 23, 10, 10, 24, 24, 21, 21, 711},   // 8
    {15, 15, 7, 7, 16, 28, 16, 16, 197},     // 9
    {15, 15, 7, 7, 16, 28, 16, 16, 150},     // 10
    {11, 23, 5, 11, 12, 28, 12, 24, 151},    // 11
    {17, 17, 8, 8, 18, 28, 18, 18, 152},     // 12
    {11, 23, 5, 11, 12, 28, 12, 24, 153},    // 13
    {17, 17, 8, 8, 18, 28, 18, 18, 154},     // 14
    {20, 20, 8, 9, 21, 28, 18, 19, 155},     // 15
    {11, 23, 5, 11, 12, 28, 12, 24, 156},    // 16
    {17, 23, 8, 8, 18, 28, 18, 19, 157},     // 17
    {27, 13, 10, 6, 28, 14, 23, 14, 158},    // 18
    {15, 31, 7, 9, 16, 32, 16, 21, 159},     // 19
    {27, 14, 11, 7, 28, 15, 25, 15, 160},    // 20
    {19, 19, 9, 9, 20, 28, 20, 20, 161},     // 21
    {16, 16, 7, 7, 17, 28, 17, 17, 162},     // 22
    {16, 16, 7, 7, 17, 28, 17, 17, 163},     // 23
    {17, 23, 8, 11, 18, 28, 18, 24, 164},    // 24
    {19, 15, 9, 7, 20, 28, 20, 16, 165},     // 25
    {11, 47, 5, 15, 12, 48, 12, 31, 166},    // 26
    {15, 23, 7, 11, 16, 28, 16, 24, 167},    // 27
    {21, 16, 10, 8, 22, 28, 22, 17, 168},    // 28
    {27, 19, 9, 9, 28, 20, 19, 20, 169},     // 29
    {23, 19, 9, 9, 24, 20, 20, 20, 170},     // 30
    {22, 22, 9, 9, 23, 23, 19, 19, 171},     // 31
    {7, 63, 3, 13, 8, 64, 8, 27, 172},       // 32
    {22, 22, 7, 7, 23, 23, 16, 16, 173},     // 33
    {23, 20, 7, 7, 24, 21, 16, 16, 174},     // 34
    {15, 31, 7, 10, 16, 32, 16, 21, 175},    // 35
    {23, 23, 11, 11, 24, 24, 24, 24, 176},   // 36
    {19, 23, 9, 9, 20, 28, 19, 19, 177},     // 37
    {15, 31, 7, 9, 16, 32, 16, 21, 178},     // 38
    {13, 27, 6, 13, 14, 28, 14, 28, 179},    // 39
    {13, 43, 6, 10, 14, 44, 14, 21, 180},    // 40
    {15, 23, 7, 11, 16, 28, 16, 24, 181},    // 41
    {16, 25, 7, 10, 17, 28, 17, 21, 182},    // 42
    {16, 25, 8, 10, 17, 28, 17, 21, 183},    // 43
    {21, 27, 13, 13, 22, 28, 22, 28, 284},   // 44
    {21, 27, 13, 13, 22, 28, 22, 28, 285},   // 45
    {21, 27, 13, 13, 22, 28, 22, 28, 286},   // 46
    {21, 27, 13, 13, 22, 28, 22, 28, 287},   // 47
    {21, 27, 13, 13, 22, 28, 22, 28, 288},   // 48
    {21, 27, 13, 13, 22, 28, 22, 28, 289},   // 49
    {21, 27, 13, 13, 22, 28, 22, 28, 290},   // 50
    {21, 27, 13, 13, 22, 28, 22, 28, 291},   // 51
    {21, 27, 13, 13, 22, 28, 22, 28, 292},   // 52
    {21, 27, 13, 13, 22, 28, 22, 28, 293},   // 53
    {21, 27, 13, 13, 22, 28, 22, 28, 294},   // 54
    {21, 27, 13, 13, 22, 28, 22, 28, 295},   // 55
    {21, 27, 13, 13, 22, 28, 22, 28, 296},   // 56
    {21, 27, 13, 13, 22, 28, 22, 28, 297},   // 57
    {21, 27, 13, 13, 22, 28, 22, 28, 298},   // 58
    {21, 27, 13, 13, 22, 28, 22, 28, 299},   // 59
    {21, 27, 13, 13, 22, 28, 22, 28, 192},   // 60
    {21, 27, 13, 13, 22, 28, 22, 28, 193},   // 61
    {21, 27, 13, 13, 22, 28, 22, 28, 194},   // 62
    {21, 27, 13, 13, 22, 28, 22, 28, 195},   // 63
    {21, 27, 13, 13, 22, 28, 22, 28, 196},   // 64
    {11, 23, 5, 11, 12, 28, 12, 24, 153},    // 65 = 13
    {27, 13, 10, 6, 28, 14, 23, 14, 158},    // 66 = 18
    {19, 19, 9, 9, 20, 28, 20, 20, 161},     // 67 = 21
    {22, 22, 7, 7, 23, 23, 16, 16, 173},     // 68 = 33
};

// A terrain rule: the code of every t from `from` up to the next step's from.
struct CodeStep {
  s16 from;
  u8 code;
};
constexpr u8 kUnknownGround = 9;  // every t below a rule's first step

constexpr CodeStep kRuleA[] = {{405, 3}, {421, 5}, {425, 1}, {451, 4}, {454, 7}, {455, 2}, {456, 0}};
constexpr CodeStep kRuleB[] = {{404, 3}, {418, 2}, {419, 1}, {428, 0}};
constexpr CodeStep kRuleK[] = {{404, 4}, {406, 3}, {462, 0}};
constexpr CodeStep kRuleD[] = {{406, 4}, {408, 0}, {612, 1}, {629, 2}};
constexpr CodeStep kRuleE[] = {{404, 6}, {412, 0}};
constexpr CodeStep kRuleF[] = {{404, 7}, {405, 0}};
constexpr CodeStep kRuleG[] = {{404, 4}, {405, 0}};
constexpr CodeStep kRuleH[] = {{405, 0}};
constexpr CodeStep kRuleI[] = {{404, 0}};

// The steps are ascending, so the last step whose from is at most t wins. For example, kRuleB with
// t 420 passes 404 (3), 418 (2) and 419 (1) and stops short of 428, giving 1. Any t below 404
// gives 9.
template <std::size_t N>
int CodeBySteps(const CodeStep (&rule)[N], int t) {
  int code = kUnknownGround;
  for (const CodeStep& s : rule)
    if (t >= s.from) code = s.code;
  return code;
}

void FillGrid(u8* buffer, std::size_t n, u8 value) { std::memset(buffer, value, n); }

// Frames a byte grid: row -1, row 28, row maxRow + 1, column 64 and column
// maxColumn + 1 (column -1 is column 64 of the row above), and the guard.
template <class Put>
void FrameCells(Put put) {
  put(-1, -1);
  for (int r = -1; r <= TILE_MAP_LAST_ROW; ++r) {
    const bool frameRow = r == -1 || r == TILE_MAP_LAST_ROW || r == MapBounds.maxRow + 1;
    for (int c = 0; c < TILE_MAP_COLUMNS; ++c)
      if (frameRow || c == TILE_MAP_COLUMNS - 1 || c == MapBounds.maxColumn + 1) put(r, c);
  }
}

// row0 must point at row 0, so negative rows index back into the buffer.
void FrameByteGrid(u8* row0, u8 value) {
  FrameCells([&](int r, int c) { row0[r * TILE_MAP_COLUMNS + c] = value; });
}

// Sprite id 0 stays 0, and every other id rises by 400. Tiles whose faceCount lies outside
// 1..TILE_FACES are skipped. Tiles are taken in storage order, capped by the decoded count, so
// zero-filled tiles are never touched.
void NumberFaceSprites(int decodedTiles) {
  const int limit = gState.mapNum == kWideNumberingMap ? kMeshTilesNumberedWide : kMeshTilesNumbered;
  MapTile* tiles = reinterpret_cast<MapTile*>(gMapTileData);
  const int n = std::min(limit, decodedTiles);
  for (int i = 0; i < n; ++i) {
    MapTile& t = tiles[i];
    if (t.faceCount < 1 || t.faceCount > TILE_FACES) continue;
    for (int f = 0; f < t.faceCount; ++f)
      if (t.faceSprites[f] != 0) t.faceSprites[f] = static_cast<s16>(t.faceSprites[f] + kFaceSpriteBase);
  }
}

// Only counts and reports; no tile is changed.
void ReportUnusableFaces() {
  int faces = 0, tiles = 0;
  for (int r = 0; r < meshRows; ++r)
    for (int c = 0; c < meshColumns; ++c)
      if (const int n = CountUnusableFaces(MapTileAt(r, c))) {
        faces += n;
        ++tiles;
      }
  if (faces)
    fprintf(stderr, "[stage] map %d: %d faces of %d tiles name more than 18 faces or a vertex past 21: unused\n",
            gState.mapNum, faces, tiles);
}

// Must run after meshRows and meshColumns are set, because MapTileAt reads this table. Rows from
// meshRows up get null.
void BuildRowTable() {
  MapTile* tiles = reinterpret_cast<MapTile*>(gMapTileData);
  for (int r = 0; r < MAX_MESH_ROWS; ++r) MapTileRows[r] = r < meshRows ? tiles + r * meshColumns : nullptr;
}

}  // namespace

// Checks the mesh size, not MapBounds, so tiles outside the battle area still resolve.
MapTile* MapTileAt(int row, int column) {
  if (row < 0 || row >= meshRows || column < 0 || column >= meshColumns) return nullptr;
  return MapTileRows[row] + column;
}

u8* RangeLayer(int layerId) {
  // The layers lie one after another in the order 6, 5, 4, 3, 2, 10, 1, 0.
  constexpr int kSlots[11] = {7, 6, 4, 3, 2, 1, 0, -1, -1, -1, 5};
  // Ids 7..9 map to -1 and give null like out-of-range ids; id 10 lands in slot 5.
  if (layerId < 0 || layerId > 10 || kSlots[layerId] < 0) return nullptr;
  return gRangeGridBuffer[kSlots[layerId]] + 1 + TILE_MAP_COLUMNS;
}

// Maps in one case share a rule, and the ids compared are the renumbered ones. For example, map 15
// with t 620 passes 406 (4), 408 (0) and 612 (1), giving 1. Map 33 gives 6 for t from 598 except
// 606 and 607.
int TerrainCode(int map, int t) {
  switch (map) {
    case 0: case 36: return CodeBySteps(kRuleB, t);
    case 1: case 37: case 43: return CodeBySteps(kRuleE, t);
    case 2: case 35: return CodeBySteps(kRuleK, t);
    case 15: case 34: return CodeBySteps(kRuleD, t);
    case 20: return CodeBySteps(kRuleF, t);
    case 22: case 23: return CodeBySteps(kRuleG, t);
    case 27: case 31: return CodeBySteps(kRuleH, t);
    case 32: return CodeBySteps(kRuleI, t);
    case 33: return t >= 598 && t != 606 && t != 607 ? 6 : CodeBySteps(kRuleA, t);
    case 3: case 4: case 5: case 8: case 9: case 10: case 11: case 12: case 13: case 16: case 17: case 18:
    case 19: case 21: case 24: case 25: case 26: case 28: case 29: case 30: case 38: case 39: case 40:
    case 41: case 42:
      return CodeBySteps(kRuleA, t);
    default: return 0;  // 6, 7, 14 and every map from 44 on
  }
}

bool ApplyStageBounds(int map, int* meshFile) {
  // Maps 6 and 7 have rows whose meshFile is 0, so they count as unknown.
  const bool known = map >= 0 && map <= kLastMeshMap && kStages[map].meshFile != 0;
  const StageRow& s = known ? kStages[map] : kDefaultStage;
  // The minimum row and column are always 0. Default bounds are still applied and the row table is
  // built, so the grids can be made without a mesh.
  MapBounds = {0, s.maxRow, 0, s.maxColumn};
  centreRow = s.centreRow;
  centreColumn = s.centreColumn;
  meshRows = s.meshRows;
  meshColumns = s.meshColumns;
  viewRows = s.viewRows;
  viewColumns = s.viewColumns;
  BuildRowTable();
  if (meshFile) *meshFile = s.meshFile;
  return known;
}

void SetStageBoundsFromMesh(const u8* block, std::size_t bytes) {
  int decodedTiles = 0;
  if (block && bytes >= 4) {
    // The first four bytes hold the compressed length, least significant byte first.
    const u32 n = static_cast<u32>(block[0] | block[1] << 8 | block[2] << 16) | static_cast<u32>(block[3]) << 24;
    const std::size_t avail = bytes - 4;
    if (n > avail)
      fprintf(stderr, "[stage] map %d: mesh block claims %u bytes, %zu present: decoding those\n", gState.mapNum, n,
              avail);
    // At most the bytes present are read, and at most MAP_TILE_DATA_CAPACITY bytes are written. A
    // null block or one under 4 bytes leaves decodedTiles 0, and the whole mesh is zeroed below.
    const int out = LzDecode(block + 4, gMapTileData, static_cast<int>(std::min<std::size_t>(n, avail)),
                             MAP_TILE_DATA_CAPACITY);
    // Only whole tiles count; a partly decoded last tile is zeroed by the memset.
    decodedTiles = out / static_cast<int>(sizeof(MapTile));
  }
  // Tiles the block did not reach are flat and empty rather than what the
  // buffer held before.
  const std::size_t meshBytes = static_cast<std::size_t>(meshRows) * meshColumns * sizeof(MapTile);
  const std::size_t decodedBytes = static_cast<std::size_t>(decodedTiles) * sizeof(MapTile);
  if (decodedBytes < meshBytes) {
    std::memset(gMapTileData + decodedBytes, 0, meshBytes - decodedBytes);
    fprintf(stderr, "[stage] map %d: mesh has %d of %d tiles; the rest are empty\n", gState.mapNum, decodedTiles,
            meshRows * meshColumns);
  }
  // Must precede BuildTileGrids, whose TerrainCode compares the renumbered ids, so a raw 5 is read
  // as 405.
  NumberFaceSprites(decodedTiles);
  ReportUnusableFaces();
  BuildTileGrids();
}

void SetStageBounds() {
  int meshFile = 0;
  // An unknown map loads no file; the grids are built straight away with the default bounds.
  if (!ApplyStageBounds(gState.mapNum, &meshFile)) {
    fprintf(stderr, "[stage] map %d has no terrain mesh: default bounds\n", gState.mapNum);
    BuildTileGrids();
    return;
  }
  const DiscFileRow& row = DiscFileTable[meshFile];
  // The mesh decodes into the load buffer, so it cannot be read from there.
  if (row.buffer == gMapTileData || !DiscFileReadable(meshFile, row.sectorCount, "SetStageBounds")) {
    fprintf(stderr, "[stage] map %d: mesh file %d cannot be read: the map is empty\n", gState.mapNum, meshFile);
    SetStageBoundsFromMesh(nullptr, 0);
    return;
  }
  LoadDiscFile(meshFile, 1);
  // The whole sector span is passed, so the block's own length header decides how much is decoded.
  SetStageBoundsFromMesh(row.buffer, static_cast<std::size_t>(row.sectorCount) * DISC_SECTOR_SIZE);
}

void BuildTileGrids() {
  // Each grid's whole buffer is zeroed, guard included, before framing. The range layers and the
  // prop-height grid each get their own frame value.
  FillGrid(gTileUnitMapBuffer, sizeof gTileUnitMapBuffer, 0);
  for (auto& layer : gRangeGridBuffer) {
    FillGrid(layer, sizeof layer, 0);
    FrameByteGrid(layer + 1 + TILE_MAP_COLUMNS, GRID_FRAME);
  }
  FillGrid(gPropHeightGridBuffer, sizeof gPropHeightGridBuffer, 0);
  FrameByteGrid(gPropHeightGrid, PROP_HEIGHT_FRAME);
  // Only the commands are cleared; arguments and facings keep their values.
  for (TileCommand& cell : gTileCommandGridBuffer) cell.command = 0;

  FillGrid(gTileHeightMapBuffer, sizeof gTileHeightMapBuffer, 0);
  FrameCells([](int r, int c) {
    u8* cell = HeightCell(r, c);
    cell[0] = HEIGHT_CELL_FRAME & 0xFF;
    cell[1] = HEIGHT_CELL_FRAME >> 8;
  });
  for (int r = 0; r < meshRows; ++r)
    for (int c = 0; c < meshColumns; ++c) {
      // The terrain code must be written before ComputeTileHeight, which reads it on map 14.
      HeightCell(r, c)[1] = static_cast<u8>(TerrainCode(gState.mapNum, MapTileAt(r, c)->faceSprites[0]));
      ComputeTileHeight(r, c);
    }
}

void PostTileCommand(int row, int column, u8 command, u8 argument) {
  // The service listener sees the request before the cell changes.
  TraceService("PostTileCommand", {row, column, command, argument});
  TileCommand* cell = TileCommandAt(row, column);
  cell->command = command;
  cell->argument = argument;
}

void ComputeTileHeight(int row, int column) {
  MapTile* tile = MapTileAt(row, column);
  // Row 28 and column 64 hold frame cells, so tiles there are skipped.
  if (!tile || row >= TILE_MAP_LAST_ROW || column >= TILE_MAP_COLUMNS - 1) return;
  u8* cell = HeightCell(row, column);
  // Arithmetic shift of -vy by 4: vy -40 gives 2, and vy 8 gives -1 (stored as 255).
  const int height = -tile->vertices[0].vy >> 4;
  cell[0] = static_cast<u8>(height);
  if (gState.mapNum == kLevelMap && cell[1] == kUnknownGround) {
    tile->heightLevel = static_cast<u8>(static_cast<s8>(cell[0]) + 4);
    return;
  }
  // The highest vertex in whole steps, rounded up; a vertex below the
  // ground counts as its unsigned byte, so it wins over every other.
  u8 level = 0;
  // Rounded up: vy -33 gives (33 + 15) >> 4 = 3, and vy -32 gives 2.
  for (const SVECTOR& v : tile->vertices) level = std::max(level, static_cast<u8>((-v.vy + 15) >> 4));
  tile->heightLevel = level;
}

void ComputeTileHeights() {
  // Covers only MapBounds; for map 0 that is columns 0..18 of its 28-column mesh.
  for (int r = MapBounds.minRow; r <= MapBounds.maxRow; ++r)
    for (int c = MapBounds.minColumn; c <= MapBounds.maxColumn; ++c) ComputeTileHeight(r, c);
}

GameObject* UnitAtTile(u8 row, u8 column) {
  constexpr int kLastRow = 28, kLastColumn = TILE_MAP_COLUMNS - 1;
  // Unsigned parameters make a negative row or column wrap past these limits, so it returns null.
  if (row > kLastRow || column > kLastColumn) return nullptr;
  u8 id = gTileUnitMap[row * TILE_UNIT_ROW_BYTES + column * 2];
  // Id 0 means no unit; ids at or above BATTLE_UNIT_COUNT also give null.
  if (id < 1 || id >= BATTLE_UNIT_COUNT) return nullptr;
  return gBattleUnits[id].spriteObject;
}

}  // namespace KS_EDITION_NS
