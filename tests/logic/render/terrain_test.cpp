// The terrain renderer on small synthetic meshes: which tiles the window
// draws and with which drawer, the depth rule, darkening, the highlight
// colours and the whole-map mode.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "base/edition.h"
#include "logic/battle/battle_entry.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/stage/highlight_layers.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/terrain.h"
#include "tests/logic/render/ot_capture.h"

#define TerrainTest KS_EDITION_NAME(TerrainTest)

namespace KS_EDITION_NS {
namespace {

constexpr int kRows = 22;
constexpr int kColumns = 28;
MapTile gTerrainTiles[kRows * kColumns];

// A face upright in front of a camera that looks along +z, seen from the
// front: top-left, top-right, bottom-right, bottom-left (s units a side).
void UprightFace(MapTile* t, int face, int s, int sprite, int normal) {
  // Each face owns four consecutive vertex slots, so face 0 uses slots 0-3 and face 1 uses 4-7;
  // both faces get the same square, from (0,-s) to (s,0).
  const int base = face * 4;
  t->vertices[base + 0] = {0, static_cast<s16>(-s), 0, 0};
  t->vertices[base + 1] = {static_cast<s16>(s), static_cast<s16>(-s), 0, 0};
  t->vertices[base + 2] = {static_cast<s16>(s), 0, 0, 0};
  t->vertices[base + 3] = {0, 0, 0, 0};
  // The winding order decides facing: swapping entries 1 and 3 reverses it and turns the face away
  // from the camera.
  const u8 order[4] = {static_cast<u8>(base), static_cast<u8>(base + 1), static_cast<u8>(base + 2),
                       static_cast<u8>(base + 3)};
  std::memcpy(t->faceVertices[face], order, 4);
  t->faceSprites[face] = static_cast<s16>(sprite);
  t->faceNormals[face] = static_cast<u8>(normal);
}

class TerrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&gState, 0, sizeof gState);
    InitGeom();
    SetGeomOffset(160, 120);
    SetGeomScreen(512);
    MapCamera = MapCameraState{};
    meshRows = kRows;
    meshColumns = kColumns;
    for (int r = 0; r < kRows; ++r) MapTileRows[r] = &gTerrainTiles[r * kColumns];
    // The bounds span the whole mesh, rows 0-21 and columns 0-27.
    MapBounds = {0, kRows - 1, 0, kColumns - 1};
    BuildTileGrids();
    std::memset(gThreatLayer - TILE_MAP_COLUMNS, 0, TILE_MAP_CELLS);  // row -1 and the map rows
    // Tile (r, c): a textured front face with its own sprite id (the id is
    // its colour table word, so a quad names its tile) and an untextured one.
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        MapTile& t = gTerrainTiles[r * kColumns + c];
        t = MapTile{};
        // Ids start at 1 so that 0 stays free for untextured faces; tile (1,2) gets 1 + 28 + 2 =
        // 31.
        const int id = 1 + r * kColumns + c;
        UprightFace(&t, 0, 64, id, 0);
        // Face 1 has sprite 0 and normal 3, which makes it the untextured wall that only the edge
        // drawer emits.
        UprightFace(&t, 1, 64, 0, 3);
        t.faceCount = 2;
        // The colour table word equals the id, so a captured quad's clut tells which tile drew it.
        gSpriteCluts[id] = static_cast<s16>(id);
        gSpriteTpages[id] = 0x20;
      }
    }
    // Sprite 0 maps to clut 0, so wall quads carry clut 0 and TilesDrawn counts them apart.
    gSpriteCluts[0] = 0;
    for (int k = 0; k < NORMAL_DIRECTION_COUNT; ++k) DirectionShades[k] = {200, 100, 50, 0};
    // Normal 3 gets its own grey, 90, so a wall or side face can be told apart from the 200/100/50
    // of every other normal.
    DirectionShades[3] = {90, 90, 90, 0};
    gTerrainDrawMode = 0;
    gridShown = battleEventBusy = 0;
    showBlue = 1;
    gHighlightPulse = -1;  // 255 read unsigned
    CameraAtDepth(300);
    StartCaptureFrame();
  }
};

// (row, column) -> quads drawn for it; untextured (wall) quads are counted apart.
std::map<std::pair<int, int>, int> TilesDrawn(int* untextured) {
  std::map<std::pair<int, int>, int> out;
  *untextured = 0;
  for (const LinkedQuad& q : CaptureOt(gPrimBuffer->ot)) {
    const int id = q.quad->clut;
    if (id == 0) {
      ++*untextured;
      continue;
    }
    // Decodes the id back into a tile: clut 31 gives (30 / 28, 30 % 28) = (1, 2).
    out[{(id - 1) / kColumns, (id - 1) % kColumns}] += 1;
  }
  return out;
}

TEST_F(TerrainTest, WindowDrawsEachTileOnceAndTheTwoNearEdgesWithTheirWalls) {
  // The window covers the whole 22 x 28 mesh, so all 616 tiles are in view.
  winOriginX = 0;
  winOriginZ = 0;
  viewColumns = 28;
  viewRows = 22;
  struct Case {
    int quadrant, edgeRow, edgeColumn;
  } cases[] = {{0, 0, 27}, {1, 21, 27}, {2, 21, 0}, {3, 0, 0}};
  for (const Case& c : cases) {
    StartCaptureFrame();
    // This gives yaw 512, 1536, 2560 and 3584 - 4096 = -512, the middle of each quadrant, with the
    // last one given as a negative angle.
    MapCamera.camRot.vy = static_cast<s16>(c.quadrant * 1024 + 512 - (c.quadrant == 3 ? 4096 : 0));
    DrawTerrain();
    int untextured = 0;
    const auto tiles = TilesDrawn(&untextured);
    EXPECT_EQ(tiles.size(), 616u) << "quadrant " << c.quadrant;
    for (const auto& [tile, n] : tiles) ASSERT_EQ(n, 1) << "drawn once: " << tile.first << "," << tile.second;
    // That is 49 walls: the 28 tiles of the edge row plus the 21 other tiles of the edge column,
    // with the corner counted once.
    EXPECT_EQ(untextured, 28 + 21) << "quadrant " << c.quadrant << ": edge row and edge column draw their walls";
    // Each tile adds one textured quad and each edge tile one wall, so 616 + 49 = 665.
    EXPECT_EQ(gPrimCount, 616 + 49);
  }
  // Which tiles are the edges: walls only on the expected edge tiles are all
  // drawn only when exactly those tiles go through the edge drawer.
  for (const Case& c : cases) {
    for (int r = 0; r < kRows; ++r)
      for (int col = 0; col < kColumns; ++col) {
        const bool edge = r == c.edgeRow || col == c.edgeColumn;
        // Interior tiles lose their wall. The count reaches 49 only if every expected edge tile
        // goes through the edge drawer.
        gTerrainTiles[r * kColumns + col].faceCount = edge ? 2 : 1;  // walls only on the expected edges
      }
    StartCaptureFrame();
    // Here quadrant 3 is given as +3584 rather than -512.
    MapCamera.camRot.vy = static_cast<s16>(c.quadrant * 1024 + 512);
    DrawTerrain();
    int untextured = 0;
    TilesDrawn(&untextured);
    EXPECT_EQ(untextured, 28 + 21) << "quadrant " << c.quadrant << ": the expected edges are the ones drawn whole";
  }
}

TEST_F(TerrainTest, DepthGivesTheEntryAndTheDarkening) {
  struct Case {
    int otz, entry;
    u8 r, g, b;
  } cases[] = {
      {3, 1019, 200, 100, 50},  {5, 1019, 200, 100, 50}, {150, 874, 200, 100, 50}, {278, 746, 100, 50, 25},
      {406, 618, 0, 0, 0},      {1023, 1, 0, 0, 0},      {2000, 1, 0, 0, 0},
  };
  MapTile& t = gTerrainTiles[0];
  t.faceCount = 1;
  // Normal 4 uses the 200/100/50 shade set in SetUp.
  t.faceNormals[0] = 4;
  for (const Case& c : cases) {
    StartCaptureFrame();
    CameraAtDepth(c.otz);
    DrawTerrainTile(gPrimBuffer->ot, &t, HIGHLIGHT_NONE);
    const auto quads = CaptureOt(gPrimBuffer->ot);
    ASSERT_EQ(quads.size(), 1u) << "otz " << c.otz;
    EXPECT_EQ(quads[0].entry, c.entry) << "otz " << c.otz;
    const POLY_FT4& q = *quads[0].quad;
    EXPECT_EQ(q.r0, c.r) << "otz " << c.otz;
    EXPECT_EQ(q.g0, c.g) << "otz " << c.otz;
    EXPECT_EQ(q.b0, c.b) << "otz " << c.otz;
    EXPECT_EQ(q.code, 0x2C);
    // The plain drawer: same entry, one flat colour, no darkening.
    StartCaptureFrame();
    // The plain drawer ignores the shade tables and takes the colour it is given.
    DrawTerrainTilePlain(gPrimBuffer->ot, &t, 77);
    const auto plain = CaptureOt(gPrimBuffer->ot);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].entry, c.entry);
    EXPECT_EQ(plain[0].quad->r0, 77);
    EXPECT_EQ(plain[0].quad->b0, 77);
  }
}

TEST_F(TerrainTest, FacesTurnedAwayOrWithoutTextureUseNoQuad) {
  MapTile& t = gTerrainTiles[0];
  std::swap(t.faceVertices[0][1], t.faceVertices[0][3]);  // listed the other way round: its back
  DrawTerrainTile(gPrimBuffer->ot, &t, HIGHLIGHT_NONE);
  // Face 0 now faces away and face 1 has no texture, so the normal drawer emits nothing.
  EXPECT_EQ(gPrimCount, 0) << "back face skipped, untextured face skipped";
  DrawTerrainEdge(gPrimBuffer->ot, &t, HIGHLIGHT_NONE);
  // The edge drawer still skips the reversed face but emits the untextured one.
  EXPECT_EQ(gPrimCount, 1) << "the edge drawer draws the untextured face";
  // With no faces the edge drawer adds nothing, so the count stays at 1.
  t.faceCount = 0;
  DrawTerrainEdge(gPrimBuffer->ot, &t, HIGHLIGHT_NONE);
  EXPECT_EQ(gPrimCount, 1);
}

TEST_F(TerrainTest, HighlightPriorityAndThreatRules) {
  // The layer order matches the area, range, move and threat flags of each case.
  u8* layers[] = {gAreaLayer, gRangeLayer, gMoveLayer, gThreatLayer};
  struct Case {
    const char* what;
    bool area, range, move, threat, grid, event;
    int mode;
  } cases[] = {
      {"nothing", false, false, false, false, true, false, HIGHLIGHT_NONE},
      {"area wins over all", true, true, true, true, true, false, HIGHLIGHT_AREA},
      {"range wins over move", false, true, true, false, true, false, HIGHLIGHT_RANGE},
      {"move", false, false, true, false, true, false, HIGHLIGHT_MOVE},
      {"move under threat", false, false, true, true, true, false, HIGHLIGHT_THREAT_MOVE},
      {"threat alone", false, false, false, true, true, false, HIGHLIGHT_THREAT},
      {"threat, grid off", false, false, false, true, false, false, HIGHLIGHT_NONE},
      {"threat during an event", false, false, false, true, true, true, HIGHLIGHT_NONE},
      {"move under threat during an event", false, false, true, true, true, true, HIGHLIGHT_MOVE},
  };
  // This is the layer index of row 4, column 7; the layers are TILE_MAP_COLUMNS wide.
  const int cell = 4 * TILE_MAP_COLUMNS + 7;
  for (const Case& c : cases) {
    const bool set[] = {c.area, c.range, c.move, c.threat};
    // Every case rewrites all four layers, so nothing carries over from the previous case.
    for (int i = 0; i < 4; ++i) layers[i][cell] = set[i] ? 1 : 0;
    gridShown = c.grid;
    battleEventBusy = c.event;
    EXPECT_EQ(TileHighlightMode(4, 7), c.mode) << c.what;
  }
}

TEST_F(TerrainTest, HighlightColoursOnlyTheTopFace) {
  MapTile& t = gTerrainTiles[0];
  // A textured side face is drawn too, so we can check that it keeps its own shade.
  t.faceSprites[1] = 5;  // textured side face
  struct Case {
    const char* what;
    int mode;
    u8 blue, inspect;
    u8 r, g, b;
  } cases[] = {
      {"none", HIGHLIGHT_NONE, 1, 0, 200, 100, 50},
      {"move", HIGHLIGHT_MOVE, 1, 0, 40, 40, 255},
      {"move, inspecting", HIGHLIGHT_MOVE, 1, 1, 70, 70, 255},
      {"move, blue off", HIGHLIGHT_MOVE, 0, 0, 200, 100, 50},
      {"range", HIGHLIGHT_RANGE, 1, 0, 255, 40, 40},
      {"area", HIGHLIGHT_AREA, 1, 0, 255, 255, 0},
      {"threat", HIGHLIGHT_THREAT, 1, 0, 147, 66, 147},
      {"threat and move", HIGHLIGHT_THREAT_MOVE, 1, 0, 147, 73, 0},
  };
  // Depth 100 is nearer than 150, the farthest depth the depth test shows still undarkened.
  CameraAtDepth(100);  // no darkening
  for (const Case& c : cases) {
    StartCaptureFrame();
    showBlue = c.blue;
    gState.terrainInfoShown = c.inspect;
    DrawTerrainTile(gPrimBuffer->ot, &t, c.mode);
    ASSERT_EQ(gPrimCount, 2) << c.what;
    // Face 0 is drawn first, so the first primitive is the top face.
    const POLY_FT4& top = gPrimBuffer->prims[0];
    const POLY_FT4& side = gPrimBuffer->prims[1];
    EXPECT_EQ(top.r0, c.r) << c.what;
    EXPECT_EQ(top.g0, c.g) << c.what;
    EXPECT_EQ(top.b0, c.b) << c.what;
    EXPECT_EQ(side.r0, 90) << c.what << ": the side keeps its shade";
  }
}

TEST_F(TerrainTest, WholeMapModes) {
  // Rows 2-5 by columns 3-6 gives 16 tiles; for map 32, dropping rows 2 and 5 leaves 8.
  MapBounds = {2, 5, 3, 6};
  struct Case {
    const char* what;
    int map, modeBefore, tiles, modeAfter;
  } cases[] = {
      {"switch to the whole map draws it at once", 10, 1, 16, 2},
      {"whole map", 10, 2, 16, 2},
      {"any other value is the whole map", 10, 7, 16, 7},
      {"map 32 leaves out its first and last rows", 32, 2, 8, 2},
  };
  for (const Case& c : cases) {
    StartCaptureFrame();
    gState.mapNum = static_cast<u8>(c.map);
    gTerrainDrawMode = static_cast<u8>(c.modeBefore);
    DrawTerrain();
    EXPECT_EQ(gTerrainDrawMode, c.modeAfter) << c.what;
    int untextured = 0;
    const auto tiles = TilesDrawn(&untextured);
    EXPECT_EQ(static_cast<int>(tiles.size()), c.tiles) << c.what;
    // The whole-map drawer emits no walls, because face 1 has no texture.
    EXPECT_EQ(untextured, 0) << c.what;
    for (const auto& [tile, n] : tiles) {
      EXPECT_GE(tile.first, 2);
      EXPECT_LE(tile.second, 6);
    }
    // 128 is the flat colour the whole-map mode draws with.
    EXPECT_EQ(gPrimBuffer->prims[0].r0, 128) << c.what;
  }
  // Maps 31 and 32 keep only faces facing up or up a slope.
  MapTile& t = gTerrainTiles[0];
  t.faceSprites[1] = 5;
  struct Normal {
    int map, normal, quads;
  } normals[] = {{31, 3, 1}, {31, 10, 2}, {31, 18, 2}, {32, 19, 1}, {10, 3, 2}};
  for (const Normal& n : normals) {
    StartCaptureFrame();
    gState.mapNum = static_cast<u8>(n.map);
    t.faceNormals[1] = static_cast<u8>(n.normal);
    DrawTerrainTilePlain(gPrimBuffer->ot, &t, 128);
    EXPECT_EQ(gPrimCount, n.quads) << "map " << n.map << " normal " << n.normal;
  }
}

TEST_F(TerrainTest, FullBudgetTurnsFacesAwayAndCountsThem) {
  winOriginX = winOriginZ = 0;
  viewColumns = 28;
  viewRows = 22;
  MapCamera.camRot.vy = 512;
  // Leaves room for 600 quads, while the full window needs 665.
  gPrimCount = PRIM_QUADS_PER_FRAME - 600;
  // Standard error is captured and discarded around the draw.
  testing::internal::CaptureStderr();
  DrawTerrain();
  testing::internal::GetCapturedStderr();
  // The count stops exactly at the budget and does not overshoot.
  EXPECT_EQ(gPrimCount, PRIM_QUADS_PER_FRAME);
  // The 665 - 600 = 65 quads with no room are counted as dropped.
  EXPECT_EQ(gTerrainQuadsDropped, 616 + 49 - 600);
  EXPECT_EQ(CaptureOt(gPrimBuffer->ot).size(), 600u);
}

}  // namespace
}  // namespace KS_EDITION_NS
