// The row shifter of map 39: the alternates lined up at set-up, the stages
// applied at once by what eventStage records, tile swaps with their terrain
// and dust, and a played stage whose heights reach the map only at its end.
#include <gtest/gtest.h>

#include <string>

#include "logic/battle/turn_controller.h"
#include "logic/render/map_camera.h"
#include "logic/story/map_events.h"
#include "logic/story/row_shifter.h"
#include "logic/story/terrain_particles.h"
#include "tests/logic/story/sinking_events_rig.h"

namespace KS_EDITION_NS {
namespace {

using namespace sinking_rig;


// Map 39's 14 x 56 mesh: live cells flat (terrain 0), alternates terrain 1
// two levels up, so a swapped-in tile shows where it came from.
std::string ShifterMap(int map = 39, int primary = 3, int stage = 0) {
  return MeshMap(SHIFTER_ROWS, 2 * SHIFTER_LIVE_COLUMNS,
                 [](int, int c) { return std::string(c < SHIFTER_LIVE_COLUMNS ? "0" : "1^2"); }) +
         "bounds 0 13 0 27\n" + State(map, primary, stage) + "setup\n";
}

bool Swapped(int row, int column) {
  return MapTileAt(row, column)->faceSprites[0] == 425 && TopY(row, column) == -32 &&
         MapTileAt(row, column)->vertices[0].vx == 32 * column && TerrainByte(row, column) == 1 &&
         HeightByte(row, column) == 2;
}

TEST(KS_EDITION_NAME(RowShifter), SetUpAppliesTheStagesEventStageRecords) {
  struct Case {
    int stage;
    bool stage2, stage3, objectLeft;
    int stageAfter, step;
  } cases[] = {
      {0, false, false, true, 1, 12},
      {2, true, false, true, 2, 18},
      {3, true, true, false, 3, 0},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(ShifterMap(39, 3, c.stage))) << f.Error();
    // The first stage is in place at once: A (19-23, 5-13), C, D.
    EXPECT_TRUE(Swapped(5, 19) && Swapped(13, 23) && Swapped(0, 0) && Swapped(13, 6)) << c.stage;
    EXPECT_FALSE(Swapped(0, 4)) << "C stops at column 3";
    EXPECT_EQ(TopY(0, 4 + SHIFTER_LIVE_COLUMNS), -32) << "columns 4-6 of rows 0-3 are lifted all the same";
    f.RunFrames(1);
    EXPECT_EQ(Swapped(0, 9), c.stage2) << c.stage;   // E
    EXPECT_EQ(Swapped(9, 14), c.stage2) << c.stage;  // F
    EXPECT_EQ(Swapped(4, 7), c.stage3) << c.stage;   // I
    EXPECT_EQ(Swapped(11, 14), c.stage3) << c.stage; // J
    if (!c.stage2) EXPECT_EQ(TopY(0, 9 + SHIFTER_LIVE_COLUMNS), -32 + SHIFTER_DROP) << "E' waits 16 levels down";
    EXPECT_EQ(EventByte(MAP_EVENT_STAGE), c.stageAfter);
    GameObject* shifter = FirstOfKind(KIND_ROW_SHIFTER);
    EXPECT_EQ(shifter != nullptr, c.objectLeft) << c.stage;
    if (shifter) EXPECT_EQ(shifter->step, c.step);
  }
}

TEST(KS_EDITION_NAME(RowShifter), SceneStatesLeaveTheMapAlone) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(ShifterMap(39, 25))) << f.Error();
  EXPECT_FALSE(Swapped(5, 19));
  EXPECT_EQ(MapTileAt(5, 19 + SHIFTER_LIVE_COLUMNS)->vertices[0].vx, 32 * (19 + SHIFTER_LIVE_COLUMNS));
  EXPECT_EQ(CountKind(KIND_ROW_SHIFTER), 0);
}

// A swapped-in top decides the cell's terrain; water raises no dust.
TEST(KS_EDITION_NAME(RowShifter), SwappedTopsGiveTerrainAndDust) {
  struct Case {
    char digit;  // the fixture's texture: 4 -> 451, 9 -> 404, 0 -> 456, 1 -> 425
    int terrain, dust;
  } cases[] = {{'4', 4, 0}, {'9', 9, 1}, {'0', 0, 1}, {'1', 1, 1}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("bounds 0 0 0 0\n" + MeshMap(1, SHIFTER_LIVE_COLUMNS + 1, [&](int, int col) {
                         return col == SHIFTER_LIVE_COLUMNS ? std::string(1, c.digit) + "^1" : std::string("7");
                       }) + State(39, 3)))
        << f.Error();
    SwapStashBlock(0, 0, 1, 1);
    EXPECT_EQ(TerrainByte(0, 0), c.terrain) << c.digit;
    EXPECT_EQ(HeightByte(0, 0), 1) << c.digit;
    SpawnBlockDust(0, 0, 1, 1);
    EXPECT_EQ(CountKind(KIND_TILE_DUST), c.dust) << c.digit;
    SwapStashBlock(0, 0, 0, 1);  // an empty range swaps nothing back
    EXPECT_EQ(TerrainByte(0, 0), c.terrain);
  }
}

// The scene's dust block is wider than what it swaps: columns 4-6 of rows
// 0-3 get dust too.
TEST(KS_EDITION_NAME(RowShifter), BlockDustCoversTheWholeRange) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(MeshMap(14, 8, [](int, int) { return std::string("0"); }) + State(39, 4))) << f.Error();
  SpawnBlockDust(0, 0, 7, 14);
  EXPECT_EQ(CountKind(KIND_TILE_DUST), 7 * 14);
  bool corner = false;
  for (const GameObject& o : ObjectPool)
    corner = corner || (o.kind == KIND_TILE_DUST && o.x == 6 * 256 + 128 && o.z == 3 * 256 + 128 && o.y == 128);
  EXPECT_TRUE(corner);
}

// Stage 2 played: the camera taken, the new tiles rising 256 frames while
// the heights stay, the heights at the commit, eventBusy cleared at the end.
TEST(KS_EDITION_NAME(RowShifter), APlayedStageCommitsHeightsAtItsEnd) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(ShifterMap())) << f.Error();
  f.RunFrames(2);
  GameObject* shifter = FirstOfKind(KIND_ROW_SHIFTER);
  ASSERT_NE(shifter, nullptr);
  EXPECT_EQ(shifter->step, 12);
  EventByte(MAP_EVENT_STAGE) = 2;
  EventByte(MAP_EVENT_BUSY) = 1;
  f.RunFrames(1);
  EXPECT_EQ(battleEventBusy, 1);
  f.RunFrames(49);  // 48 frames of framing, then the swap
  EXPECT_EQ(shifter->step, 14);
  EXPECT_EQ(MapTileAt(0, 9)->faceSprites[0], 425) << "E swapped in";
  EXPECT_EQ(TopY(0, 9), -32 + SHIFTER_DROP);
  EXPECT_EQ(HeightByte(0, 9), -14) << "the swap writes the sunken tile's height";
  f.RunFrames(200);
  EXPECT_EQ(TopY(0, 9), -32 + SHIFTER_DROP - 200);
  EXPECT_EQ(HeightByte(0, 9), -14) << "no height while it rises";
  f.RunFrames(56 + 127);
  EXPECT_EQ(shifter->step, 15);
  EXPECT_EQ(TopY(0, 9), -32);
  EXPECT_EQ(HeightByte(0, 9), -14);
  f.RunFrames(1);
  EXPECT_EQ(shifter->step, 16);
  EXPECT_EQ(HeightByte(0, 9), 2);
  EXPECT_EQ(EventByte(MAP_EVENT_BUSY), 1);
  f.RunFrames(33);
  EXPECT_EQ(shifter->step, 18);
  EXPECT_EQ(EventByte(MAP_EVENT_BUSY), 0);
  EXPECT_EQ(battleEventBusy, 0);
}

// The first stage as a scene's camera sequence: the alternates lined up,
// A and B rising 256 frames, C and D after them, every height at its
// commit, the camera back where it was and the object gone.
TEST(KS_EDITION_NAME(RowShifter), TheSceneSequencePlaysTheFirstStage) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(ShifterMap(39, 16) + "camera 400 100 0 700 -300 20 -200\n")) << f.Error();
  GameObject* scene = SpawnKind(KIND_ROW_SHIFTER_SCENE);
  int frames = 0, liveAtRiseEnd = 0;
  while (scene->kind == KIND_ROW_SHIFTER_SCENE && frames < 1200) {
    f.RunFrames(1);
    ++frames;
    if (scene->step == 3 && HeightByte(5, 19) != -14 && !liveAtRiseEnd) liveAtRiseEnd = frames;
  }
  EXPECT_EQ(scene->kind, 0);
  EXPECT_TRUE(Swapped(5, 19) && Swapped(13, 15) && Swapped(0, 0) && Swapped(13, 6));
  EXPECT_FALSE(Swapped(0, 9)) << "E waits for stage 2";
  EXPECT_EQ(liveAtRiseEnd, 0) << "A's heights reach the map only at its commit";
  EXPECT_EQ(MapCamera.camRot.vx, 400);
  EXPECT_EQ(MapCamera.camZoom.vz, 700);
  EXPECT_EQ(MapCamera.camPos.vz, -200);
  EXPECT_EQ(gState.followActor, nullptr);
  EXPECT_GT(frames, 24 + 256 + 32 + 48 + 256 + 128 + 32);
}

}  // namespace
}  // namespace KS_EDITION_NS
