// The fixture lines for map events: the tile mesh, bounds, camera, saved map
// objects, the set-up and further objects, their order and their errors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/core/game_object.h"
#include "logic/core/object_views.h"
#include "logic/render/map_camera.h"
#include "logic/stage/map_tiles.h"
#include "logic/render/map_view.h"
#include "logic/units/save_file.h"
#include "logic/stage/scene_helpers.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// Compares only vx, vy and vz, so the fourth field of an SVECTOR plays no part in any vertex check
// below.
bool At(const SVECTOR& v, int x, int y, int z) { return v.vx == x && v.vy == y && v.vz == z; }

TEST(KS_EDITION_NAME(BattleFixtureEvents), MeshTilesAreBoxesOfTheCellHeights) {
  BattleFixture f;
  // Two rows of two cells; as the cells table below checks, in "0^1" and "9^-2" the first number
  // is the cell's terrain digit and the one after ^ its height, and a cell without ^ has height 0.
  ASSERT_TRUE(f.Load("0^1 4\n6 9^-2\nmesh\nstate mapNum=10\n")) << f.Error();
  EXPECT_EQ(meshRows, 2);
  EXPECT_EQ(meshColumns, 2);
  // The map has rows 0 and 1 only, so row 2 has no tile.
  EXPECT_EQ(MapTileAt(2, 0), nullptr);

  const MapTile* t = MapTileAt(0, 0);
  ASSERT_NE(t, nullptr);
  // A cell is 32 units wide, and the top sits at y = -16 per height level, so height 1 gives y -16
  // while the ground stays at y 0.
  EXPECT_TRUE(At(t->vertices[0], 0, -16, 0));
  EXPECT_TRUE(At(t->vertices[3], 32, -16, 32));
  // Side 1 (-z): top corners 0 and 1, then the same on the ground.
  EXPECT_TRUE(At(t->vertices[4], 0, -16, 0));
  EXPECT_TRUE(At(t->vertices[5], 32, -16, 0));
  EXPECT_TRUE(At(t->vertices[6], 0, 0, 0));
  EXPECT_TRUE(At(t->vertices[7], 32, 0, 0));
  // Side 3 (+z): corners 3 and 2.
  EXPECT_TRUE(At(t->vertices[12], 32, -16, 32));
  EXPECT_TRUE(At(t->vertices[13], 0, -16, 32));
  // Vertices 20 and 21 are both the middle of the cell's ground, at half of 32 on x and z.
  EXPECT_TRUE(At(t->vertices[20], 16, 0, 16));
  EXPECT_TRUE(At(t->vertices[21], 16, 0, 16));
  // Each face lists four vertex indices: the top uses 0..3, side 2 uses 8..11, and face 17 only
  // points at the two middle vertices.
  const u8 top[4] = {0, 1, 2, 3}, side2[4] = {8, 9, 10, 11}, rest[4] = {20, 21, 20, 21};
  EXPECT_EQ(std::memcmp(t->faceVertices[0], top, 4), 0);
  EXPECT_EQ(std::memcmp(t->faceVertices[2], side2, 4), 0);
  EXPECT_EQ(std::memcmp(t->faceVertices[17], rest, 4), 0);
  // Five faces are in use, so face 17 lies past them.
  EXPECT_EQ(t->faceCount, 5);
  EXPECT_EQ(t->heightLevel, 1);
  EXPECT_EQ(t->faceSprites[1], 0);

  // Face 0's sprite by the digit; the cells keep their own heights and digits.
  struct Cell {
    int row, column;
    s16 sprite;
    int height, terrain;
    s16 x0, z0;
  } cells[] = {{0, 0, 456, 1, 0, 0, 0}, {0, 1, 451, 0, 4, 32, 0}, {1, 0, 457, 0, 6, 0, 32}, {1, 1, 404, -2, 9, 32, 32}};
  for (const Cell& c : cells) {
    const MapTile* tile = MapTileAt(c.row, c.column);
    EXPECT_EQ(tile->faceSprites[0], c.sprite) << c.row << "," << c.column;
    // The height byte is read as signed, so the -2 of cell (1, 1) comes back as -2 rather than
    // 254.
    EXPECT_EQ(static_cast<s8>(HeightCell(c.row, c.column)[0]), c.height);
    EXPECT_EQ(HeightCell(c.row, c.column)[1], c.terrain);
    EXPECT_EQ(tile->vertices[0].vx, c.x0);
    EXPECT_EQ(tile->vertices[0].vz, c.z0);
  }
  // Height -2 puts the top below the ground: -2 * -16 gives y 32.
  EXPECT_EQ(MapTileAt(1, 1)->vertices[0].vy, 32);

  // Without the line there is no mesh.
  ASSERT_TRUE(f.Load("0 0\n")) << f.Error();
  EXPECT_EQ(MapTileAt(0, 0), nullptr);
}

TEST(KS_EDITION_NAME(BattleFixtureEvents), SettingsThenSetUpThenObjectsInFileOrder) {
  BattleFixture f;
  int builtPool = -1;
  // Counts the free objects at the moment the fixture reports the battle built; the expected count
  // shows that the object line and the set-up spawn only after this point.
  f.onBuilt = [&] { builtPool = CountFreeObjects(); };
  // The map is two rows of three columns, with unit 1 on (0, 0); bounds takes minimum row, maximum
  // row, minimum column and maximum column; camera takes three rotations, the zoom and three
  // position values.
  ASSERT_TRUE(f.Load("object 290 512 768 param=0xFFFF link=20\n"
                     "0@1 0 0\n0 0 0\n"
                     "setup\n"
                     "bounds 0 1 1 2\n"
                     "camera 384 -512 7 70000 -1 2 -3\n"
                     "saved chest 4 5 17\nsaved chest 6 7\nsaved block 1 2\n"
                     "state mapNum=42 primary=3\n"))
      << f.Error();
  EXPECT_EQ(builtPool, OBJECT_POOL_SIZE - FIRST_SPAWN_SLOT - 1);  // the unit's sprite only
  EXPECT_EQ(MapBounds.minRow, 0);
  EXPECT_EQ(MapBounds.maxRow, 1);
  EXPECT_EQ(MapBounds.minColumn, 1);
  EXPECT_EQ(MapBounds.maxColumn, 2);
  // The view takes the map's two rows and three columns, not the narrower bounds.
  EXPECT_EQ(viewRows, 2);
  EXPECT_EQ(viewColumns, 3);
  EXPECT_EQ(winOriginX, 0);
  EXPECT_EQ(gMapTint[0], 128);
  EXPECT_EQ(gMapTint[2], 128);
  EXPECT_EQ(MapCamera.camRot.vx, 384);
  EXPECT_EQ(MapCamera.camRot.vy, -512);
  EXPECT_EQ(MapCamera.camRot.vz, 7);
  EXPECT_EQ(MapCamera.camZoom.vz, 70000);
  EXPECT_EQ(MapCamera.camPos.vx, -1);
  EXPECT_EQ(MapCamera.camPos.vz, -3);
  EXPECT_EQ(battleEventBusy, 0);

  // A chest line with only two values leaves its third byte 0.
  const u8 chest0[3] = {4, 5, 17}, chest1[3] = {6, 7, 0};
  EXPECT_EQ(std::memcmp(gSavedMapObjects.chests[0], chest0, 3), 0);
  EXPECT_EQ(std::memcmp(gSavedMapObjects.chests[1], chest1, 3), 0);
  EXPECT_EQ(gSavedMapObjects.chests[2][0], UNUSED_OBJECT_ROW);
  EXPECT_EQ(gSavedMapObjects.boxes[0][0], UNUSED_OBJECT_ROW);
  EXPECT_EQ(gSavedMapObjects.blocks[0][0], 1);
  EXPECT_EQ(gSavedMapObjects.blocks[0][1], 2);
  EXPECT_EQ(gSavedMapObjects.blocks[1][0], UNUSED_OBJECT_ROW);

  // The object line, then the set-up (of map 42: the state line came
  // before both), in file order; both are recorded as spawns.
  const std::vector<FixtureSpawn>& spawns = f.Spawns();
  // Five spawns: the object line's one, then the set-up's, of which the first two kinds are
  // checked.
  ASSERT_EQ(spawns.size(), 5u);
  EXPECT_EQ(spawns[0].kind, 290);
  EXPECT_EQ(spawns[0].x, 512);
  EXPECT_EQ(spawns[0].z, 768);
  EXPECT_EQ(spawns[1].kind, KIND_CAMERA_DISTANCE_EASER);
  EXPECT_EQ(spawns[2].kind, 302);
  const GameObject& object = ObjectPool[spawns[0].slot];
  EXPECT_EQ(object.param, 0xFFFF);
  // link=20 points the effect at slot 20 of the pool.
  EXPECT_EQ(ObjectView<LinkedEffect>(&object)->link, &ObjectPool[20]);

  // A new load starts again from nothing.
  ASSERT_TRUE(f.Load("0\n")) << f.Error();
  EXPECT_EQ(MapCamera.camZoom.vz, 0);
  EXPECT_EQ(gSavedMapObjects.chests[0][0], UNUSED_OBJECT_ROW);
  EXPECT_EQ(CountFreeObjects(), OBJECT_POOL_SIZE - FIRST_SPAWN_SLOT);
}

TEST(KS_EDITION_NAME(BattleFixtureEvents), BadEventLinesAreNamed) {
  std::string chests;
  for (int i = 0; i < 21; ++i) chests += "saved chest 1 1\n";
  std::string wide;
  for (int c = 0; c < 64; ++c) wide += "0 ";
  std::string big;
  // 28 rows of 64 flat cells, which the mesh line then refuses.
  for (int r = 0; r < 28; ++r) big += wide + "\n";
  struct Case {
    std::string text;
    const char* expected;
  } cases[] = {
      {"0\nmesh 1\n", "line 2: mesh takes no values"},
      {big + "mesh\n", "a mesh of 28 x 64 tiles does not fit"},
      {"0\nbounds 1 0 0 0\n", "line 2: bounds needs"},
      {"0\nbounds 0 28 0 0\n", "line 2: bounds needs"},
      {"0\nbounds 0 1 0\n", "line 2: bounds needs"},
      {"0\ncamera 1 2 3 4 5 6\n", "line 2: camera needs"},
      {"0\ncamera 1 2 3 4 5 6 40000\n", "line 2: camera needs"},
      {"0\nsaved chest 1\n", "line 2: saved needs"},
      {"0\nsaved box 1 2 3\n", "line 2: saved needs"},
      {"0\nsaved crate 1 2\n", "line 2: saved needs"},
      {"0\nsaved block 1 256\n", "line 2: saved needs"},
      {"0\n" + chests, "line 22: more than 20 saved chest entries"},
      {"0\nsetup now\n", "line 2: setup takes no values"},
      {"0\nobject 0 0 0\n", "line 2: object needs KIND 1..803, X and Z"},
      {"0\nobject 804 0 0\n", "line 2: object needs"},
      {"0\nobject 5 0\n", "line 2: object needs"},
      {"0\nobject 5 0 0 size=3\n", "line 2: expected param=V or link=SLOT, not 'size=3'"},
      {"0\nobject 5 0 0 link=350\n", "line 2: expected param=V or link=SLOT"},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    EXPECT_FALSE(f.Load(c.text)) << c.text;
    // rfind at position 0 checks only that the error starts with the expected text, so most cases
    // give just its beginning.
    EXPECT_EQ(f.Error().rfind(c.expected, 0), 0u) << "got: " << f.Error();
  }
  // A full pool refuses the object that does not fit.
  std::string many = "0\n";
  // One object more than the free slots; the map "0" places no unit, so every slot from
  // FIRST_SPAWN_SLOT is free.
  for (int i = 0; i < OBJECT_POOL_SIZE - FIRST_SPAWN_SLOT + 1; ++i) many += "object 1 0 0\n";
  BattleFixture f;
  EXPECT_FALSE(f.Load(many));
  EXPECT_NE(f.Error().find("the object pool is full"), std::string::npos) << f.Error();
}

}  // namespace
}  // namespace KS_EDITION_NS
