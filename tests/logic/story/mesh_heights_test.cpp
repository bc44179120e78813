// The mesh height helpers and the script tile objects on fixture meshes: which
// vertices a face change moves, what a raised or sunk top writes into the
// height map, the stepped diamond, the vertex transform, the hidden textures,
// and the raise and lower objects with their table rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"
#include "logic/render/sprite_tables.h"
#include "logic/stage/mesh_heights.h"
#include "logic/story/script_tiles.h"
#include "tools/battlefixture/battle_fixture.h"

#define ScriptTiles KS_EDITION_NAME(ScriptTiles)

namespace KS_EDITION_NS {
namespace {

// A flat mesh of rows x columns tiles, every height 0.
void LoadFlatMesh(BattleFixture& f, int rows, int columns) {
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) text += c ? " 0" : "0";
    text += '\n';
  }
  ASSERT_TRUE(f.Load(text + "mesh\n")) << f.Error();
}

s8 HeightByte(int row, int column) { return static_cast<s8>(HeightCell(row, column)[0]); }

bool SameTile(const MapTile& a, const MapTile& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(KS_EDITION_NAME(MeshHeights), FaceChangesMoveListedOrDistinctVertices) {
  BattleFixture f;
  LoadFlatMesh(f, 1, 1);
  MapTile* t = MapTileAt(0, 0);
  const u8 list[4] = {5, 5, 6, 5};
  std::memcpy(t->faceVertices[6], list, 4);
  AddFaceHeightOnce(t, 6, -3);
  EXPECT_EQ(t->vertices[5].vy, -3);
  EXPECT_EQ(t->vertices[6].vy, -3);
  AddFaceHeight(t, 6, -3);  // vertex 5 is listed three times
  EXPECT_EQ(t->vertices[5].vy, -12);
  EXPECT_EQ(t->vertices[6].vy, -6);
  SetFaceHeight(t, 0, 40);
  for (int v = 0; v < 4; ++v) EXPECT_EQ(t->vertices[v].vy, 40) << v;
  AddTileHeight(t, 2);
  EXPECT_EQ(t->vertices[0].vy, 42);
  EXPECT_EQ(t->vertices[21].vy, 2);

  // A face outside the record, a vertex index past the 22 and a missing tile
  // change nothing (and write nothing beside the tile).
  t->faceVertices[7][1] = 200;
  const MapTile before = *t;
  for (int face : {-1, 18}) {
    MapTile copy = before;
    AddFaceHeight(&copy, face, 5);
    AddFaceHeightOnce(&copy, face, 5);
    SetFaceHeight(&copy, face, 5);
    EXPECT_TRUE(SameTile(copy, before)) << face;
  }
  MapTile copy = before;
  AddFaceHeightOnce(&copy, 7, 5);  // {20, 200, 20, 21}: 20 and 21 once each, 200 left out
  EXPECT_EQ(copy.vertices[20].vy, before.vertices[20].vy + 5);
  EXPECT_EQ(copy.vertices[21].vy, before.vertices[21].vy + 5);
  AddTileHeight(nullptr, 1);
  AddFaceHeight(nullptr, 0, 1);
}

TEST(KS_EDITION_NAME(MeshHeights), RaisedAndSunkTopsKeepTheHeightMapInStep) {
  struct Case {
    const char* what;
    int delta;  // RaiseTileTop's; 0: SinkTileTop
    s16 y0;
    s8 height;
    s16 sideTexture;
    u8 level;
  } cases[] = {
      {"raised a level", -16, -16, 1, RAISED_SIDE_TEXTURE, 1},
      {"lowered below the ground", 8, 8, -1, RAISED_SIDE_TEXTURE, 0},
      {"sunk", 0, 16, -1, 0, 0},  // only the height byte follows
  };
  for (const Case& c : cases) {
    BattleFixture f;
    LoadFlatMesh(f, 2, 2);
    if (c.delta)
      RaiseTileTop(1, 0, c.delta);
    else
      SinkTileTop(1, 0);
    const MapTile* t = MapTileAt(0, 1);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(t->vertices[v].vy, c.y0) << c.what;
    EXPECT_EQ(t->vertices[4 + 2].vy, 0) << c.what;  // side vertices on the ground stay
    EXPECT_EQ(HeightByte(0, 1), c.height) << c.what;
    for (int face = 1; face <= 4; ++face) EXPECT_EQ(t->faceSprites[face], c.sideTexture) << c.what;
    EXPECT_EQ(t->heightLevel, c.level) << c.what;
    EXPECT_EQ(HeightByte(0, 0), 0) << c.what;
  }
}

TEST(KS_EDITION_NAME(MeshHeights), DiamondsStepDownToTheirEdgeAndSkipTilesOffTheMesh) {
  struct Case {
    int mesh, column, row, levels;
    const char* heights;  // row by row
  } cases[] = {
      {4, 0, 0, 3, "3210" "2100" "1000" "0000"},  // negative indices skipped
      {4, 2, 2, 1, "0000" "0000" "0010" "0000"},  // one level: the centre only
      {4, 1, 2, 2, "0000" "0100" "1210" "0100"},
      // A 2 x 2 mesh is smaller than the diamond's 18 x 18 area: the tiles
      // beyond it are left out, as is a centre off the mesh.
      {2, 1, 1, 3, "12" "23"},
      {2, 5, 5, 2, "00" "00"},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    LoadFlatMesh(f, c.mesh, c.mesh);
    RaiseTileDiamond(c.column, c.row, c.levels);
    std::string got;
    for (int r = 0; r < c.mesh; ++r)
      for (int col = 0; col < c.mesh; ++col) got += static_cast<char>('0' + HeightByte(r, col));
    EXPECT_EQ(got, c.heights) << c.column << "," << c.row << " levels " << c.levels;
  }
  // On a larger mesh the diamond still stops at row and column 17.
  BattleFixture f;
  LoadFlatMesh(f, 20, 20);
  RaiseTileDiamond(17, 17, 2);
  EXPECT_EQ(HeightByte(17, 17), 2);
  EXPECT_EQ(HeightByte(17, 16), 1);
  EXPECT_EQ(HeightByte(16, 17), 1);
  EXPECT_EQ(HeightByte(17, 18), 0);
  EXPECT_EQ(HeightByte(18, 17), 0);
}

TEST(KS_EDITION_NAME(MeshHeights), TransformTileVerticesRotatesThenMoves) {
  BattleFixture f;
  LoadFlatMesh(f, 1, 1);
  const MapTile* t = MapTileAt(0, 0);
  SVECTOR out[TILE_VERTICES];
  const SVECTOR still = {0, 0, 0, 0}, offset = {256, 128, -64, 0};
  TransformTileVertices(t->vertices, &still, &offset, out);
  for (int v = 0; v < TILE_VERTICES; ++v) {
    EXPECT_EQ(out[v].vx, t->vertices[v].vx + 32) << v;
    EXPECT_EQ(out[v].vy, t->vertices[v].vy - 16) << v;
    EXPECT_EQ(out[v].vz, t->vertices[v].vz - 8) << v;
  }
  // A quarter turn of yaw takes +x to -z; the source may be the destination.
  SVECTOR vertices[TILE_VERTICES];
  std::memcpy(vertices, t->vertices, sizeof vertices);
  const SVECTOR quarter = {0, 1024, 0, 0}, none = {0, 0, 0, 0};
  TransformTileVertices(vertices, &quarter, &none, vertices);
  EXPECT_EQ(vertices[1].vx, 0);   // (32, 0, 0)
  EXPECT_EQ(vertices[1].vz, -32);
  EXPECT_EQ(vertices[3].vx, 32);  // (32, 0, 32)
  EXPECT_EQ(vertices[3].vz, -32);
}

TEST(KS_EDITION_NAME(MeshHeights), HiddenTexturesComeBack) {
  BattleFixture f;
  LoadFlatMesh(f, 2, 3);  // smaller than the 21 x 21 area the helpers cover
  MapTileAt(1, 2)->faceSprites[0] = HIDDEN_FACE_TEXTURE;
  MapTileAt(1, 2)->faceSprites[3] = HIDDEN_FACE_TEXTURE;
  MapTileAt(0, 0)->faceSprites[1] = 0x0195;
  HideTileTexture();
  EXPECT_EQ(MapTileAt(1, 2)->faceSprites[0], 0);
  EXPECT_EQ(MapTileAt(1, 2)->faceSprites[3], 0);
  EXPECT_EQ(MapTileAt(0, 0)->faceSprites[1], 0x0195);
  MapTileAt(0, 0)->faceSprites[1] = 7;  // changed while hidden: the restore puts back what was saved
  RestoreTileTexture();
  EXPECT_EQ(MapTileAt(1, 2)->faceSprites[0], HIDDEN_FACE_TEXTURE);
  EXPECT_EQ(MapTileAt(1, 2)->faceSprites[3], HIDDEN_FACE_TEXTURE);
  EXPECT_EQ(MapTileAt(0, 0)->faceSprites[1], 0x0195);
}

// ---- the script tile objects ----------------------------------------------------

// The script tiles' rows name tiles up to row 7 and column 20.
class ScriptTiles : public ::testing::Test {
 protected:
  void SetUp() override { LoadFlatMesh(f, 8, 21); }
  GameObject* Spawn(u16 kind, int row) {
    GameObject* o = SpawnObject();
    o->kind = kind;
    ObjectView<ScriptTileObject>(o)->tableRow = static_cast<s16>(row);
    return o;
  }
  BattleFixture f;
};

TEST_F(ScriptTiles, RaiseAppliesItsRowInOneFrameAndTheOppositeRowUndoesIt) {
  GameObject* o = Spawn(KIND_SCRIPT_TILE_RAISE, 1);  // face 9 of (5, 20) down 4 levels
  f.RunFrames(1);
  EXPECT_EQ(o->kind, 0);
  EXPECT_EQ(MapTileAt(5, 20)->vertices[20].vy, 64);
  EXPECT_EQ(MapTileAt(5, 20)->vertices[21].vy, 64);

  const MapTile before = *MapTileAt(2, 0);
  Spawn(KIND_SCRIPT_TILE_RAISE, 4);  // face 1 of (2, 0) down 3 levels
  f.RunFrames(1);
  EXPECT_EQ(MapTileAt(2, 0)->vertices[4].vy, 48);
  Spawn(KIND_SCRIPT_TILE_RAISE, 6);  // and up again
  f.RunFrames(1);
  EXPECT_TRUE(SameTile(*MapTileAt(2, 0), before));
}

TEST_F(ScriptTiles, LowerMovesItsFaceAFewUnitsAFrame) {
  struct Case {
    int row, tileRow, tileColumn, face, vertex, perFrame, frames;
  } cases[] = {
      {5, 2, 0, 2, 8, -2, 24},  // delta -3: up 48 units, 2 a frame
      {1, 5, 20, 9, 20, 1, 64},  // rows 1..3: one unit a frame
      {2, 6, 20, 9, 21, 1, 64},
      {3, 7, 20, 9, 20, 1, 64},
  };
  for (const Case& c : cases) {
    SetUp();
    const s16 start = MapTileAt(c.tileRow, c.tileColumn)->vertices[c.vertex].vy;
    GameObject* o = Spawn(KIND_SCRIPT_TILE_LOWER, c.row);
    for (int frame = 1; frame <= c.frames; ++frame) {
      f.RunFrames(1);
      ASSERT_EQ(MapTileAt(c.tileRow, c.tileColumn)->vertices[c.vertex].vy, start + frame * c.perFrame)
          << "row " << c.row << " frame " << frame;
    }
    EXPECT_EQ(o->kind, KIND_SCRIPT_TILE_LOWER) << c.row;
    f.RunFrames(1);
    EXPECT_EQ(o->kind, 0) << "row " << c.row << " frees itself on the call after the last move";
    EXPECT_EQ(MapTileAt(c.tileRow, c.tileColumn)->vertices[c.vertex].vy, start + c.frames * c.perFrame);
  }
}

TEST_F(ScriptTiles, RowsWithoutATileEndAtOnce) {
  // Row 0 would move tile (0, 0) for 65,536 frames; rows outside the table
  // name no tile.
  const MapTile before = *MapTileAt(0, 0);
  for (u16 kind : {KIND_SCRIPT_TILE_RAISE, KIND_SCRIPT_TILE_LOWER})
    for (int row : {0, -1, SCRIPT_TILE_ROWS, 32767}) {
      GameObject* o = Spawn(kind, row);
      f.RunFrames(1);
      EXPECT_EQ(o->kind, 0) << kind << " row " << row;
    }
  EXPECT_TRUE(SameTile(*MapTileAt(0, 0), before));
}

TEST_F(ScriptTiles, ShrinkersTakeARowEveryOtherFrame) {
  for (int id = 474; id <= 476; ++id) SpriteRect[id].h = 100;
  SpriteRect[477].h = 100;
  GameObject* a = Spawn(KIND_SHRINK_SPRITES, 0);
  f.RunFrames(2);
  EXPECT_EQ(SpriteRect[474].h, 99);
  GameObject* b = Spawn(KIND_SHRINK_SPRITES, 0);
  f.RunFrames(62);
  EXPECT_EQ(a->kind, 0);
  EXPECT_EQ(b->kind, KIND_SHRINK_SPRITES);
  f.RunFrames(2);
  EXPECT_EQ(b->kind, 0);
  for (int id = 474; id <= 476; ++id) EXPECT_EQ(SpriteRect[id].h, 100 - 64) << id;
  EXPECT_EQ(SpriteRect[477].h, 100);
}

}  // namespace
}  // namespace KS_EDITION_NS
