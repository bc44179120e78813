// The drawbridge of maps 11, 26 and 29: the final shape of each variant (on
// a reload and after the fall), the camera's turn when the fall starts, the
// work tiles and the fall itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/battle/turn_controller.h"
#include "logic/story/drawbridge.h"
#include "tests/logic/story/switch_event_rig.h"

namespace KS_EDITION_NS {
namespace {

using namespace switch_rig;

// One variant for each map: the mesh size, the plate's tile, and the six tiles the laid bridge
// covers, each with the top texture it must end with.
struct BridgeCase {
  int map, rows, columns;
  int plateRow, plateColumn;
  std::vector<std::vector<int>> tiles;  // {row, column, top texture}
};

// Built once. Index 1, map 26, is also used by the camera check.
const std::vector<BridgeCase>& BridgeCases() {
  static const std::vector<BridgeCase> cases = {
      {11, 5, 12, 1, 11,
       {{3, 6, 0x021E}, {3, 7, 0x0223}, {3, 8, 0x0228}, {4, 6, 0x021F}, {4, 7, 0x0224}, {4, 8, 0x0229}}},
      {26, 12, 42, 8, 35,
       {{7, 38, 0x026D}, {7, 39, 0x026D}, {7, 40, 0x026D}, {8, 38, 0x026C}, {8, 39, 0x026C}, {8, 40, 0x026C}}},
      {29, 18, 19, 12, 18,
       {{15, 9, 0x0228}, {16, 9, 0x0223}, {17, 9, 0x021E}, {15, 10, 0x0229}, {16, 10, 0x0224}, {17, 10, 0x021F}}},
  };
  return cases;
}

// Each listed tile must stand at height 2, with terrain 0 and its listed texture. Map 26 also
// keeps level 8 on its hinge tiles in column 37, and map 29 keeps level 9 on row 15, columns 9 and
// 10. The how argument labels failures.
void ExpectFinalShape(const BridgeCase& c, const std::string& how) {
  for (const std::vector<int>& t : c.tiles) {
    EXPECT_EQ(Height(t[0], t[1]), 2) << how << " map " << c.map << " (" << t[0] << ", " << t[1] << ")";
    EXPECT_EQ(Terrain(t[0], t[1]), 0) << how << " map " << c.map;
    EXPECT_EQ(MapTileAt(t[0], t[1])->faceSprites[0], t[2]) << how << " map " << c.map;
  }
  if (c.map == 26)  // the hinge tiles open again and keep their level
    for (int row : {7, 8}) {
      EXPECT_EQ(Terrain(row, 37), 0) << how;
      EXPECT_EQ(Level(row, 37), 8) << how;
    }
  if (c.map == 29)
    for (int column : {9, 10}) EXPECT_EQ(Level(15, column), 9) << how;
}

// Builds a flat map, then the map number, primary=3 and the stage in event byte 0, then a fixed
// camera, then the set-up.
std::string Fixture(const BridgeCase& c, int stage) {
  return FlatMap(c.rows, c.columns) + "state mapNum=" + std::to_string(c.map) + " primary=3 mapEventBytes[0]=" +
         std::to_string(stage) + "\ncamera 300 512 0 700 0 0 0\nsetup\n";
}

TEST(KS_EDITION_NAME(Drawbridge), SetUpAfterTheFallLaysTheFinalShapeAtOnce) {
  for (const BridgeCase& c : BridgeCases())
    for (int stage : {1, 3}) {
      BattleFixture f;
      ASSERT_TRUE(f.Load(Fixture(c, stage))) << f.Error();
      f.RunFrames(1);
      ExpectFinalShape(c, "stage " + std::to_string(stage));
      EXPECT_EQ(Height(c.plateRow, c.plateColumn), -1) << c.map << ": the plate is down";
      EXPECT_EQ(CountKind(KIND_DRAWBRIDGE), 1) << "it lives one frame";
      f.RunFrames(1);
      EXPECT_EQ(CountKind(KIND_DRAWBRIDGE), 0);
      EXPECT_EQ(battleEventBusy, 0);
      // The camera, the sounds and the stage byte are all left as loaded.
      EXPECT_EQ(LiveCamera(), (Camera{300, 512, 0, 700, 0, 0, 0}));
      EXPECT_TRUE(f.SoundWords().empty());
      EXPECT_EQ(Byte(MAP_EVENT_STAGE), stage);
    }
}

TEST(KS_EDITION_NAME(Drawbridge), TheFallTurnsTheCameraTheShortWayToItsSide) {
  // -512 and 3584 are the same heading, and the target is the one nearer the yaw. From 1000 the
  // gaps are 1512 against 2584, and from 2000 they are 2512 against 1584. From 1536 both gaps are
  // 2048 and 3584 is taken. 1000 + 4096 acts as 1000.
  struct Case {
    int yaw, target;
  } cases[] = {{1000, -512}, {2000, 3584}, {1536, 3584}, {1000 + 4096, -512}};
  const BridgeCase& map26 = BridgeCases()[1];
  for (const Case& c : cases) {
    BattleFixture f;
    // No set-up line here. The bridge comes from the object line and is found next by its kind.
    ASSERT_TRUE(f.Load(FlatMap(map26.rows, map26.columns) + "state mapNum=26\nobject 362 0 0\n")) << f.Error();
    GameObject* bridge = FindKind(KIND_DRAWBRIDGE);
    f.RunFrames(3);
    MapCamera.camRot.vy = static_cast<s16>(c.yaw);
    // Stage 2 starts the fall only after the yaw is set, so the target is chosen from that yaw.
    Byte(MAP_EVENT_STAGE) = 2;
    f.RunFrames(2);
    EXPECT_EQ(ObjectView<Drawbridge>(bridge)->targetYaw, c.target) << c.yaw;
    // The camera's yaw is held to 0..4095 when the fall starts, so 1000 + 4096 reads back as 1000.
    EXPECT_EQ(MapCamera.camRot.vy, c.yaw & 0xFFF) << c.yaw;
    f.RunFrames(10);
    // Ten frames on, the yaw is nearer the target than where it started.
    EXPECT_LT(std::abs(MapCamera.camRot.vy - c.target), std::abs((c.yaw & 0xFFF) - c.target)) << c.yaw;
  }
}

TEST(KS_EDITION_NAME(Drawbridge), FallsWithSixBouncesAndLaysItself) {
  for (const BridgeCase& c : BridgeCases()) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(Fixture(c, 0))) << f.Error();
    GameObject* bridge = FindKind(KIND_DRAWBRIDGE);
    f.RunFrames(1);
    const Drawbridge* b = ObjectView<Drawbridge>(bridge);
    // The bridge starts at a tilt of 1024, and each impact below must find it at 0.
    EXPECT_EQ(b->tilt, 1024);
    // The halves are the template box with their texture rows.
    const int row = c.map == 26 ? 3 : c.map == 11 ? 0 : 6;
    for (int h = 0; h < 2; ++h) {
      EXPECT_EQ(gBridgeTiles[h].faceCount, 14);
      for (int face = 0; face < TILE_FACES; ++face)
        EXPECT_EQ(gBridgeTiles[h].faceSprites[face], BridgeTextureTable[row + h][face]) << c.map << " " << face;
    }
    // Half B's first vertex lies 32 units from half A's, along x on map 29 and along z on the
    // other maps.
    const int dx = gBridgeTiles[1].vertices[0].vx - gBridgeTiles[0].vertices[0].vx;
    const int dz = gBridgeTiles[1].vertices[0].vz - gBridgeTiles[0].vertices[0].vz;
    EXPECT_EQ(dx, c.map == 29 ? 32 : 0) << c.map << ": half B lies beside A";
    EXPECT_EQ(dz, c.map == 29 ? 0 : 32) << c.map;
    f.RunFrames(20);
    // Twenty frames at stage 0 leave the map's tiles flat.
    EXPECT_EQ(Height(c.tiles[0][0], c.tiles[0][1]), 0) << "the map's tiles wait for the bridge";
    Byte(MAP_EVENT_STAGE) = 2;
    f.Mark();
    int bounces = 0, last = 0;
    // Runs until the stage byte leaves 2, bounded at 300 frames. Each change of the bounce counter
    // counts as one impact.
    for (int frame = 0; frame < 300 && Byte(MAP_EVENT_STAGE) == 2; ++frame) {
      f.RunFrames(1);
      if (b->bounces != last) {
        EXPECT_EQ(b->tilt, 0);
        last = b->bounces;
        ++bounces;
      }
    }
    EXPECT_EQ(bounces, 6) << c.map;
    EXPECT_EQ(Byte(MAP_EVENT_STAGE), 3) << c.map;
    EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1322, 0x0322})) << c.map;
    ExpectFinalShape(c, "after the fall");
    // Two puffs at the first impact, beyond the bridge's far end.
    std::vector<FixtureSpawn> puffs;
    for (const FixtureSpawn& s : f.Spawns())
      if (s.kind == 213) puffs.push_back(s);
    ASSERT_EQ(puffs.size(), 2u) << c.map;
    // Tiles are 256 units, so x >> 8 and z >> 8 give the bridge's column and row. The puffs stand
    // 768 units beyond it, toward -x on map 11, centred on rows zRow and zRow + 1 at the bridge's
    // height.
    const int column = b->x >> 8, zRow = b->z >> 8;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(puffs[i].x, column * 256 + (c.map == 11 ? -768 : 768)) << c.map;
      EXPECT_EQ(puffs[i].z, (zRow + i) * 256 + 128) << c.map;
      EXPECT_EQ(puffs[i].y, b->y) << c.map;
    }
    // The object lives 18 more frames after the fall and is freed on the next.
    f.RunFrames(18);
    EXPECT_EQ(bridge->kind, KIND_DRAWBRIDGE);
    f.RunFrames(1);
    EXPECT_EQ(bridge->kind, 0) << c.map;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
