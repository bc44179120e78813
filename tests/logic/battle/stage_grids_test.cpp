/*
 * Checks how a stage's grids are built from its tile mesh. ApplyStageBounds sets a map's bounds,
 * view and mesh size, and says whether the map has a mesh at all. SetStageBoundsFromMesh then
 * decodes an LZ block into gMapTileData, numbers the face textures, and fills the height,
 * terrain-code, level, range and prop grids. TerrainCode and ComputeTileHeight are also checked on
 * their own. Each mesh is built with the disc builder's encoder, so every test also round-trips
 * through the game's decoder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/edition.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/game_state.h"
#include "logic/core/initial_data.h"
#include "logic/core/lz_decode.h"
#include "tools/discbuilder/lz_encode.h"

// Gives the fixture an edition-specific name, so the suites of different editions do not collide.
#define StageGrids KS_EDITION_NAME(StageGrids)

namespace KS_EDITION_NS {
namespace {

// A flat tile whose four corners stand `height` geometry units up, with one
// face showing stage texture n (0: untextured).
MapTile Tile(s16 height, s16 n = 0) {
  MapTile t{};
  // Sets the four corners to x 0 or 32 (bit 0 of i) and z 0 or 32 (bit 1 of i, times 16); for
  // example, i = 3 gives (32, -height, 32). Up is negative y, and vertices past the fourth stay
  // zero.
  for (int i = 0; i < 4; ++i) t.vertices[i] = {static_cast<s16>(32 * (i & 1)), static_cast<s16>(-height),
                                               static_cast<s16>(16 * (i & 2)), 0};
  t.faceSprites[0] = n;
  t.faceVertices[0][0] = 0, t.faceVertices[0][1] = 1, t.faceVertices[0][2] = 2, t.faceVertices[0][3] = 3;
  t.faceCount = 1;
  return t;
}

// Copies the tiles' raw bytes, compresses them with the mesh LZ encoder and wraps them as a block
// in the form SetStageBoundsFromMesh reads.
std::vector<u8> MeshBlock(const std::vector<MapTile>& tiles) {
  std::vector<u8> raw(tiles.size() * sizeof(MapTile));
  std::memcpy(raw.data(), tiles.data(), raw.size());
  return ksdisc::LzBlock(ksdisc::EncodeMeshLz(raw));
}

class StageGrids : public ::testing::Test {
 protected:
  // Points the decode target at the load buffer before each test.
  void SetUp() override { gMapTileData = gLoadBuffer; }

  // Loads a mesh of the map's own size, every tile a copy of `fill`.
  void Load(int map, const MapTile& fill) {
    gState.mapNum = static_cast<u8>(map);
    // Must come first, because it sets the meshRows and meshColumns that size the mesh below. A
    // failure returns from Load only, not from the test.
    ASSERT_TRUE(ApplyStageBounds(map, nullptr));
    std::vector<MapTile> tiles(static_cast<std::size_t>(meshRows) * meshColumns, fill);
    const std::vector<u8> block = MeshBlock(tiles);
    SetStageBoundsFromMesh(block.data(), block.size());
  }
  // A height cell is two bytes: a signed height in steps, then the terrain code. HeightWord joins
  // them low byte first, so height 1 with code 9 reads 0x0901.
  static s8 Height(int r, int c) { return static_cast<s8>(HeightCell(r, c)[0]); }
  static u8 Code(int r, int c) { return HeightCell(r, c)[1]; }
  static u16 HeightWord(int r, int c) { return static_cast<u16>(HeightCell(r, c)[0] | HeightCell(r, c)[1] << 8); }
};

TEST_F(StageGrids, BoundsPerMap) {
  struct Case {
    int map;
    bool mesh;
    s16 maxRow, maxColumn, centreRow, centreColumn, rows, columns, viewRows, viewColumns;
    int file;
  } cases[] = {
      {8, true, 23, 23, 10, 10, 24, 24, 21, 21, 711},   {10, true, 15, 15, 7, 7, 16, 28, 16, 16, 150},
      {32, true, 7, 63, 3, 13, 8, 64, 8, 27, 172},      {66, true, 27, 13, 10, 6, 28, 14, 23, 14, 158},
      {47, true, 21, 27, 13, 13, 22, 28, 22, 28, 287},  {62, true, 21, 27, 13, 13, 22, 28, 22, 28, 194},
      {7, false, 21, 27, 13, 13, 22, 28, 22, 28, 0},    {69, false, 21, 27, 13, 13, 22, 28, 22, 28, 0},
  };
  for (const Case& c : cases) {
    // Starts at -1 so the test fails if the call never writes the file; maps without a mesh write
    // 0.
    int file = -1;
    EXPECT_EQ(ApplyStageBounds(c.map, &file), c.mesh) << c.map;
    EXPECT_EQ(file, c.file) << c.map;
    EXPECT_EQ(MapBounds.maxRow, c.maxRow) << c.map;
    EXPECT_EQ(MapBounds.maxColumn, c.maxColumn) << c.map;
    EXPECT_EQ(centreRow, c.centreRow) << c.map;
    EXPECT_EQ(centreColumn, c.centreColumn) << c.map;
    EXPECT_EQ(viewRows, c.viewRows) << c.map;
    EXPECT_EQ(viewColumns, c.viewColumns) << c.map;
    ASSERT_EQ(meshRows, c.rows) << c.map;
    ASSERT_EQ(meshColumns, c.columns) << c.map;
    // Row 1 starts one whole mesh row in, so the stride is meshColumns, not the view width (map
    // 10: 28, not 16). Anything at or past the mesh edge gives nullptr.
    EXPECT_EQ(MapTileAt(1, 0), reinterpret_cast<MapTile*>(gMapTileData) + c.columns) << c.map;
    EXPECT_EQ(MapTileAt(c.rows, 0), nullptr) << c.map;
    EXPECT_EQ(MapTileAt(0, c.columns), nullptr) << c.map;
  }
}

// Each letter marks a group of maps that share one rule for turning a face texture number into a
// terrain code. On map 10, for example, 405 to 420 give 3 and 421 gives 5. Texture 0 and negative
// numbers give 9 on map 10.
TEST_F(StageGrids, TerrainCodesPerRule) {
  struct Case {
    int map, t, code;
  } cases[] = {
      {10, 0, 9},   {10, 404, 9}, {10, 405, 3}, {10, 420, 3}, {10, 421, 5}, {10, 425, 1}, {10, 450, 1},
      {10, 451, 4}, {10, 453, 4}, {10, 454, 7}, {10, 455, 2}, {10, 456, 0}, {8, 455, 2},  {42, 421, 5},
      {33, 597, 0}, {33, 598, 6}, {33, 606, 0}, {33, 607, 0}, {33, 608, 6}, {33, 420, 3},  // A'
      {0, 403, 9},  {0, 404, 3},  {0, 418, 2},  {36, 419, 1}, {36, 428, 0},                 // B
      {2, 404, 4},  {2, 405, 4},  {35, 406, 3}, {35, 461, 3}, {35, 462, 0},                 // K
      {15, 405, 9}, {15, 406, 4}, {15, 408, 0}, {34, 611, 0}, {34, 612, 1}, {34, 629, 2},   // D
      {1, 404, 6},  {37, 411, 6}, {43, 412, 0},                                             // E
      {20, 403, 9}, {20, 404, 7}, {20, 405, 0},                                             // F
      {22, 404, 4}, {23, 405, 0},                                                           // G
      {27, 404, 9}, {31, 405, 0},                                                           // H
      {32, 403, 9}, {32, 404, 0},                                                           // I
      {14, 0, 0},   {6, 455, 0},  {44, 0, 0},   {64, 404, 0},                               // J
      {10, -5, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(TerrainCode(c.map, c.t), c.code) << "map " << c.map << " t " << c.t;
}

// The height byte is the first vertex in 16-unit steps, rounded down (33 units gives 2, 20 below
// ground gives -2). In these cases the level is the highest vertex rounded up (70 gives 5), unless
// a vertex lies below ground. Then the lowest vertex, rounded toward zero, sets the level and
// wraps as a byte (16 below gives 255, 1 below gives 0).
TEST_F(StageGrids, HeightsAndLevels) {
  struct Case {
    const char* what;
    int map;
    s16 firstVy, otherVy;
    s16 n;        // texture number of face 0
    s8 height;    // height byte of the cell
    u8 code, level;
  } cases[] = {
      {"16 units make a step", 10, -32, -32, 55, 2, 2, 2},
      {"height rounds down, level up", 10, -33, -33, 55, 2, 2, 3},
      {"level is the highest vertex", 10, -16, -70, 55, 1, 2, 5},
      {"a vertex below ground: level wraps to 255", 10, -16, 16, 55, 1, 2, 255},
      {"slightly below ground still counts 0", 10, 0, 1, 55, 0, 2, 0},
      {"negative height byte", 10, 20, 20, 0, -2, 9, 255},
      {"map 14 loads every tile with code 0", 14, -48, -200, 0, 3, 0, 13},
  };
  for (const Case& c : cases) {
    MapTile t = Tile(0, c.n);
    for (SVECTOR& v : t.vertices) v.vy = c.otherVy;
    t.vertices[0].vy = c.firstVy;
    Load(c.map, t);
    EXPECT_EQ(Height(3, 4), c.height) << c.what;
    EXPECT_EQ(Code(3, 4), c.code) << c.what;
    EXPECT_EQ(MapTileAt(3, 4)->heightLevel, c.level) << c.what;
  }
}

// Once a tile's code is 9, ComputeTileHeight on map 14 sets the level to the height byte plus 4.
// For (2,3), a first vertex 40 below ground floors to -3, giving level 1; other codes keep the
// vertex rule.
TEST_F(StageGrids, MapFourteenKeepsItsRuleForLaterCodeChanges) {
  MapTile t = Tile(32, 5);
  t.vertices[7].vy = -100;
  t.vertices[3].vy = 40;  // the first vertex alone decides below
  Load(14, t);
  ASSERT_EQ(MapTileAt(2, 2)->heightLevel, 254) << "a vertex 2.5 steps below ground wraps";
  HeightCell(2, 2)[1] = 9;  // a map event turns the tile to code 9
  ComputeTileHeight(2, 2);
  EXPECT_EQ(MapTileAt(2, 2)->heightLevel, 2 + 4);
  MapTileAt(2, 3)->vertices[0].vy = 40;
  HeightCell(2, 3)[1] = 9;
  ComputeTileHeight(2, 3);
  EXPECT_EQ(static_cast<s8>(HeightCell(2, 3)[0]), -3);
  EXPECT_EQ(MapTileAt(2, 3)->heightLevel, 1) << "-3 + 4";
  HeightCell(2, 4)[1] = 3;
  ComputeTileHeight(2, 4);
  EXPECT_EQ(MapTileAt(2, 4)->heightLevel, 254) << "other codes keep the vertex rule";
}

// The unit map and command grid are filled beforehand so the test can see that Load clears them.
// Cells outside rows and columns 0..15 read range 0xFF, prop 127 and height word 0xFF7F. Row -1
// and column -1 index before row 0, so the grids must be readable there.
TEST_F(StageGrids, Framing) {
  // Map 10: rows and columns 0..15 of a mesh 28 tiles wide.
  std::memset(gTileUnitMapBuffer, 7, sizeof gTileUnitMapBuffer);
  gTileCommandGrid[5].command = 3;
  gTileCommandGrid[5].argument = 9;
  Load(10, Tile(16, 0));
  // Map 0 must give the same layer as map 10, while maps 7 and 11 have none.
  u8* range = RangeLayer(10);
  ASSERT_NE(range, nullptr);
  struct Cell {
    const char* what;
    int r, c;
    u8 range, prop;
    u16 height;
  } cells[] = {
      {"row -1", -1, 5, 0xFF, 127, 0xFF7F},
      {"before row -1", -1, -1, 0xFF, 127, 0xFF7F},
      {"row maxRow + 1", 16, 3, 0xFF, 127, 0xFF7F},
      {"column maxColumn + 1 inside the mesh", 4, 16, 0xFF, 127, 0x0901},
      {"column maxColumn + 1 below the mesh", 20, 16, 0xFF, 127, 0xFF7F},
      {"row 28", 28, 40, 0xFF, 127, 0xFF7F},
      {"column 64", 10, 64, 0xFF, 127, 0xFF7F},
      {"column -1 is column 64 above", 10, -1, 0xFF, 127, 0xFF7F},
      {"inside the battle area", 5, 5, 0, 0, 0x0901},
      {"mesh beyond the area", 3, 27, 0, 0, 0x0901},
      {"between row maxRow + 2 and 27", 22, 30, 0, 0, 0},
      {"row 27", 27, 3, 0, 0, 0},
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(range[c.r * TILE_MAP_COLUMNS + c.c], c.range) << c.what;
    EXPECT_EQ(RangeLayer(0)[c.r * TILE_MAP_COLUMNS + c.c], c.range) << c.what;
    EXPECT_EQ(gPropHeightGrid[c.r * TILE_MAP_COLUMNS + c.c], c.prop) << c.what;
    EXPECT_EQ(HeightWord(c.r, c.c), c.height) << c.what;
  }
  for (u8 b : gTileUnitMapBuffer) ASSERT_EQ(b, 0);
  EXPECT_EQ(gTileCommandGrid[5].command, 0);
  EXPECT_EQ(gTileCommandGrid[5].argument, 9) << "only the command byte is cleared";
  EXPECT_EQ(RangeLayer(7), nullptr);
  EXPECT_EQ(RangeLayer(11), nullptr);
  // Building twice gives the same grids.
  std::vector<u8> before(gTileHeightMapBuffer, gTileHeightMapBuffer + sizeof gTileHeightMapBuffer);
  // Rebuilding from the already decoded mesh must change no height or code.
  BuildTileGrids();
  EXPECT_EQ(std::memcmp(before.data(), gTileHeightMapBuffer, before.size()), 0);
}

// Only nonzero textures on faces below faceCount gain 400; so 405 on map 10 gives code 3 at the
// mesh's last tile (15,27).
TEST_F(StageGrids, FaceTexturesAreNumberedFrom400) {
  MapTile t = Tile(0, 0);
  t.faceCount = 3;
  t.faceSprites[0] = 5;
  t.faceSprites[1] = 0;
  t.faceSprites[2] = 56;
  t.faceSprites[3] = 7;  // beyond the face count
  Load(10, t);
  const MapTile* m = MapTileAt(15, 27);
  EXPECT_EQ(m->faceSprites[0], 405);
  EXPECT_EQ(m->faceSprites[1], 0) << "untextured stays 0";
  EXPECT_EQ(m->faceSprites[2], 456);
  EXPECT_EQ(m->faceSprites[3], 7);
  EXPECT_EQ(Code(15, 27), 3);
  MapTile many = t;
  // A face count the record cannot hold leaves the tile unnumbered, still 5.
  many.faceCount = 19;  // a count the record cannot hold: left alone
  Load(10, many);
  EXPECT_EQ(MapTileAt(0, 0)->faceSprites[0], 5);
}

// Map 10 numbers at most 616 decoded tiles and map 39 at most 784; a shorter mesh numbers only its
// own tiles. The stale tiles carry texture 1, so a tile that was not numbered reads 1 rather than
// 401.
TEST_F(StageGrids, NumberingStopsAt616Or784DecodedTiles) {
  struct Case {
    int map;
    std::size_t tiles;
    std::size_t lastNumbered;
  } cases[] = {{10, 700, 616}, {39, 800, 784}, {39, 500, 500}, {10, 100, 100}};
  for (const Case& c : cases) {
    gState.mapNum = static_cast<u8>(c.map);
    ApplyStageBounds(c.map, nullptr);
    // What the buffer held before: a short mesh must not number it.
    std::vector<MapTile> stale(800, Tile(0, 1));
    std::memcpy(gMapTileData, stale.data(), stale.size() * sizeof(MapTile));
    const std::vector<u8> block = MeshBlock(std::vector<MapTile>(c.tiles, Tile(0, 1)));
    SetStageBoundsFromMesh(block.data(), block.size());
    const MapTile* tiles = reinterpret_cast<const MapTile*>(gMapTileData);
    EXPECT_EQ(tiles[c.lastNumbered - 1].faceSprites[0], 401) << c.map << "/" << c.tiles;
    EXPECT_NE(tiles[c.lastNumbered].faceSprites[0], 401) << c.map << "/" << c.tiles;
  }
}

TEST_F(StageGrids, ShortOrLyingBlocks) {
  // Loads a full mesh first, so the cut block below must overwrite grids that already hold heights
  // of 3.
  Load(10, Tile(48, 1));
  // A block cut after half its stream: the tiles it did not reach are empty.
  std::vector<MapTile> tiles(16 * 28, Tile(48, 1));
  std::vector<u8> block = MeshBlock(tiles);
  // Keeps the block's first four bytes whole and cuts the rest in half.
  const std::size_t half = 4 + (block.size() - 4) / 2;
  SetStageBoundsFromMesh(block.data(), half);
  EXPECT_EQ(Height(0, 0), 3);
  EXPECT_EQ(Height(15, 15), 0);
  // A tile the stream never reached is zeroed: height 0 and texture 0, which gives code 9 on map
  // 10.
  EXPECT_EQ(Code(15, 15), 9);
  // Nothing at all.
  SetStageBoundsFromMesh(nullptr, 0);
  EXPECT_EQ(Height(0, 0), 0);
  // With no mesh at all, cells outside the area are still framed.
  EXPECT_EQ(HeightWord(16, 0), 0xFF7F);
}

// Vertex 5 and faceCount vary per tile so every field of the record travels through the encoder.
// Face textures are 0, so numbering leaves them unchanged.
TEST_F(StageGrids, MeshBlockRoundTrip) {
  std::vector<MapTile> tiles;
  for (int i = 0; i < 16 * 28; ++i) {
    MapTile t = Tile(static_cast<s16>(i % 7 * 16), 0);
    t.vertices[5] = {static_cast<s16>(i), static_cast<s16>(-i), static_cast<s16>(i * 3), 0};
    t.faceCount = static_cast<u8>(i % 3);
    tiles.push_back(t);
  }
  gState.mapNum = 10;
  ApplyStageBounds(10, nullptr);
  std::vector<u8> block = MeshBlock(tiles);
  EXPECT_LT(block.size(), tiles.size() * sizeof(MapTile) / 4) << "the encoder compresses";
  SetStageBoundsFromMesh(block.data(), block.size());
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    // Decoding writes heightLevel, so it is copied over before the byte-for-byte compare.
    tiles[i].heightLevel = reinterpret_cast<MapTile*>(gMapTileData)[i].heightLevel;
    ASSERT_EQ(std::memcmp(&tiles[i], reinterpret_cast<MapTile*>(gMapTileData) + i, sizeof(MapTile)), 0) << i;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
