// The floodgate of map 17: the whole chain of eventStage 1 to 4, the set-up
// after the flood, the water's draws and the channel's final shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/battle/turn_controller.h"
#include "logic/story/floodgate.h"
#include "logic/story/plate_switches.h"
#include "tests/logic/story/switch_event_rig.h"

namespace KS_EDITION_NS {
namespace {

using namespace switch_rig;

// Builds a FlatMap(17, 11) for map 17 whose stage byte starts at the given stage, with byte 20 set
// to 1 and a fixed camera. The camera line is the one each chain test expects to be live again at
// the end.
std::string Map17(int stage) {
  return FlatMap(17, 11) + "state mapNum=17 primary=3 mapEventBytes[0]=" + std::to_string(stage) +
         " mapEventBytes[20]=1\ncamera 300 512 0 700 -40 30 -90\nsetup\n";
}

// Every vertex of the tiles the event changes: the channel, the gate, the plate.
std::vector<int> EventTiles() {
  // For each tile it pushes every vertex y, then the height, terrain, level and the two face
  // sprites, always in the same order. That lets two snapshots be compared element by element.
  std::vector<int> out;
  auto add = [&out](int row, int column) {
    for (const SVECTOR& v : MapTileAt(row, column)->vertices) out.push_back(v.vy);
    out.push_back(Height(row, column));
    out.push_back(Terrain(row, column));
    out.push_back(Level(row, column));
    out.push_back(MapTileAt(row, column)->faceSprites[0]);
    out.push_back(MapTileAt(row, column)->faceSprites[1]);
  };
  // Columns 6 and 7 from row 0 to 15 hold the channel and gate; (16, 10) is the tile the set-up
  // test reads as the plate.
  for (int column : {6, 7})
    for (int row = 0; row <= 15; ++row) add(row, column);
  add(16, 10);
  return out;
}

TEST(KS_EDITION_NAME(Floodgate), TheChainRunsFromTheSwitchToTheWaterAndBack) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(Map17(0))) << f.Error();
  // Three frames let the set-up settle so battleEventBusy reads 0 before the stage byte is forced
  // to 1.
  f.RunFrames(3);
  EXPECT_EQ(battleEventBusy, 0);
  Byte(MAP_EVENT_STAGE) = 1;
  std::vector<int> stages;
  int frames = 0;
  // The loop stops once the switch object is gone, or after 800 frames. stages gets a value only
  // when the byte changes, so a skipped, reordered or returning stage makes the comparison below
  // fail.
  for (; frames < 800 && CountKind(KIND_FLOODGATE_SWITCH) != 0; ++frames) {
    f.RunFrames(1);
    if (stages.empty() || stages.back() != Byte(MAP_EVENT_STAGE)) stages.push_back(Byte(MAP_EVENT_STAGE));
    // On any frame of stage 2 with no water object alive, tile (10, 6) must still read height 0.
    // The cut may show only while the water exists.
    if (Byte(MAP_EVENT_STAGE) == 2 && CountKind(KIND_FLOOD_WATER) == 0) {
      EXPECT_EQ(Height(10, 6), 0) << "the channel is cut when the water comes";
    }
  }
  EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1321, 0x0321, 0x1323, 0x0323}));
  // Once the switch is gone, neither gate nor water may remain, and the camera, busy flag and
  // action-check byte must all be back to their set-up values.
  EXPECT_EQ(CountKind(KIND_FLOODGATE), 0);
  EXPECT_EQ(CountKind(KIND_FLOOD_WATER), 0);
  EXPECT_EQ(LiveCamera(), (Camera{300, 512, 0, 700, -40, 30, -90}));
  EXPECT_EQ(battleEventBusy, 0);
  EXPECT_EQ(Byte(MAP_EVENT_ACTION_CHECK), 0);
  // The animated gate ends as the one laid at set-up.
  const std::vector<int> animated = EventTiles();
  // EventTiles reads the live map, not a fixture, so the animated snapshot is taken before g loads
  // a map at stage 4. One frame of set-up alone must then lay identical tiles.
  BattleFixture g;
  ASSERT_TRUE(g.Load(Map17(4))) << g.Error();
  g.RunFrames(1);
  EXPECT_EQ(EventTiles(), animated);
}

// The pool fills while the gate opens: the water cannot be made, so the
// channel is cut unseen and the chain still ends with the camera back.
TEST(KS_EDITION_NAME(Floodgate), TheChainEndsWithoutRoomForTheWater) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(Map17(0))) << f.Error();
  f.RunFrames(1);
  Byte(MAP_EVENT_STAGE) = 1;
  // Stage 2 is when the water would be spawned, so the pool is filled only after it is reached.
  ASSERT_TRUE(RunUntil(f, 200, [] { return Byte(MAP_EVENT_STAGE) == 2; }));
  while (CountFreeObjects() > 0) SpawnObject()->kind = KIND_SPRITE_OBJECT;
  // With every free slot taken by sprite objects, the water spawn cannot succeed. The chain must
  // still finish at stage 4 within 800 frames.
  ASSERT_TRUE(RunUntil(f, 800, [] { return CountKind(KIND_FLOODGATE_SWITCH) == 0; }));
  EXPECT_EQ(Byte(MAP_EVENT_STAGE), 4);
  EXPECT_EQ(Height(10, 6), -1) << "the channel is cut";
  EXPECT_EQ(battleEventBusy, 0);
  EXPECT_EQ(LiveCamera(), (Camera{300, 512, 0, 700, -40, 30, -90}));
}

TEST(KS_EDITION_NAME(Floodgate), SetUpAfterTheFloodLaysChannelPlateAndGate) {
  BattleFixture f;
  // Loading at stage 3 runs the after-the-flood set-up: it spawns no switch or gate and plays no
  // sound, yet lays the finished tiles.
  ASSERT_TRUE(f.Load(Map17(3))) << f.Error();
  f.RunFrames(1);
  EXPECT_EQ(CountKind(KIND_FLOODGATE_SWITCH), 0);
  EXPECT_EQ(CountKind(KIND_FLOODGATE), 0);
  EXPECT_TRUE(f.SoundWords().empty());
  EXPECT_EQ(Height(16, 10), -1) << "the plate";
  for (int column : {6, 7}) {
    // Vertex 4 of row 15 is the gate's face 1. At 48 it sits three levels below the top, at 16
    // units per level.
    EXPECT_EQ(VertexY(15, column, 4), 48) << "gate face 1";
    // Rows 0, 1, 4 and 14 sample the cut channel.
    for (int row : {0, 1, 4, 14}) {
      EXPECT_EQ(Height(row, column), -1) << row;
      EXPECT_EQ(MapTileAt(row, column)->faceSprites[0], CHANNEL_TEXTURE) << row;
    }
    // Rows 2 and 3 keep their top; only their face 1 drops.
    for (int row : {2, 3}) {
      EXPECT_EQ(Height(row, column), 0) << row;
      EXPECT_EQ(VertexY(row, column, 0), 0) << row;
      // Vertex 4 at 16 against vertex 0 at 0 means face 1 reaches one level down, to the channel's
      // height of -1.
      EXPECT_EQ(VertexY(row, column, 4), 16) << row;
      EXPECT_EQ(MapTileAt(row, column)->faceSprites[1], CHANNEL_TEXTURE) << row;
      EXPECT_NE(MapTileAt(row, column)->faceSprites[0], CHANNEL_TEXTURE) << row;
    }
  }
  // Column 8 staying at 0 shows that only columns 6 and 7 are cut.
  EXPECT_EQ(Height(15, 8), 0) << "beside the channel";
}

// FloodWaterDraws fills out with one blend and colour pair per layer and returns the count. Level
// 128 gives four draws of (1, 128), while levels 20 and 1 both give two of (2, 32).
TEST(KS_EDITION_NAME(Floodgate), WaterLayersByLevel) {
  struct Case {
    int level;
    std::vector<std::pair<int, int>> draws;  // blend, colour
  } cases[] = {
      {40, {{1, 216}, {2, 40}}},
      {20, {{2, 32}, {2, 32}}},
      {64, {{1, 192}, {1, 192}}},
      {128, {{1, 128}, {1, 128}, {1, 128}, {1, 128}}},
      {1, {{2, 32}, {2, 32}}},
  };
  for (const Case& c : cases) {
    // Eight entries cover the largest case, which needs four.
    WaterDraw out[8];
    const int n = FloodWaterDraws(c.level, out);
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < n; ++i) got.push_back({out[i].blend, out[i].colour});
    EXPECT_EQ(got, c.draws) << c.level;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
