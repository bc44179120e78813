// The terrain raisers on fixture meshes: one-tile movers, hills built and
// flattened ring by ring, the edges of the map, and the moving hill of
// map 14 with its helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "logic/stage/stage_grids.h"
#include "logic/core/game_object.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/stage/map_tiles.h"
#include "logic/stage/mesh_heights.h"
#include "logic/story/terrain_raisers.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// Builds rows × columns of flat plain tiles followed by the mesh line.
std::string FlatHillMap(int rows, int columns) {
  std::string map;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) map += c ? " 0" : "0";
    map += "\n";
  }
  return map + "mesh\n";
}

int HillTopY(int row, int column) { return MapTileAt(row, column)->vertices[0].vy; }
// Levels count down from vertex 0's y in steps of 16: y -32 is 2 levels, y 0 none.
int HillLevels(int row, int column) { return -HillTopY(row, column) / 16; }
u8& EventByte(int i) { return gState.mapEventBytes[i]; }

// Heights (levels) of every tile, rows then columns.
std::vector<int> AllHillLevels(int rows, int columns) {
  std::vector<int> out;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) out.push_back(HillLevels(r, c));
  return out;
}

TEST(KS_EDITION_NAME(TerrainRaisers), MoversStepTwoAFrameAndTheLastStepIsWhatIsLeft) {
  // A positive total lowers the top and a negative one raises it, MOVER_STEP 2 units a frame with
  // the remainder last: 5 moves as 2, 2, 1.
  struct Case {
    int total;
    std::vector<int> moves;  // the top's y change each frame
    s16 sidesAfter;          // faces 1..4 once it ended
  } cases[] = {
      {5, {2, 2, 1}, 0},                          // lowering, sides hidden again
      {0, {0}, RAISED_SIDE_TEXTURE},              // raising by nothing: one step of 0
      {-5, {-2, -2, -1}, RAISED_SIDE_TEXTURE},    // raising, sides shown
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(FlatHillMap(2, 2))) << f.Error();
    GameObject* m = SpawnTileMover(1, 0, c.total);
    ASSERT_NE(m, nullptr);
    if (c.total == 0) {  // a raiser made with nothing to move
      m->kind = KIND_TILE_RISER;
      ObjectView<TerrainRaiser>(m)->stepSize = -MOVER_STEP;
    }
    std::vector<int> moves;
    int y = HillTopY(0, 1);
    // Moves are recorded only while the mover is alive, so the frame on which it ends adds none.
    for (int i = 0; i < 10 && m->kind != 0; ++i) {
      f.RunFrames(1);
      if (m->kind != 0) moves.push_back(HillTopY(0, 1) - y);
      y = HillTopY(0, 1);
    }
    EXPECT_EQ(moves, c.moves) << c.total;
    EXPECT_EQ(m->kind, 0) << "ended the frame after its last move";
    EXPECT_EQ(HillTopY(0, 1), c.total);
    EXPECT_EQ(MapTileAt(0, 1)->faceSprites[2], c.sidesAfter) << c.total;
    // The height byte is the negated total shifted by 4: lowering by 5 gives -5 >> 4 = -1, raising
    // by 5 gives 5 >> 4 = 0.
    EXPECT_EQ(static_cast<s8>(HeightCell(0, 1)[0]), (-c.total) >> 4);
  }
}

// Rings are spawned 9 frames apart, one per level: three levels put the last ring at frame 18, and
// one level spawns only the centre, on frame 0.
TEST(KS_EDITION_NAME(TerrainRaisers), HillsRiseRingByRingAndSkipTheEdges) {
  struct Case {
    const char* what;
    int column, row, levels;
    int lastRingFrame;  // the builder's frame of its last ring (9 apart)
  } cases[] = {
      {"one level: the centre only", 3, 3, 1, 0},
      {"three levels in the middle", 3, 3, 3, 18},
      {"three levels at column 0", 0, 3, 3, 18},
      {"three levels at column 17", 17, 3, 3, 18},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(FlatHillMap(7, 20))) << f.Error();
    GameObject* b = SpawnHillBuilder(c.column, c.row, c.levels, false);
    ASSERT_NE(b, nullptr);
    int lastRing = 0;
    for (int frame = 0; frame < 100 && b->kind == KIND_HILL_RAISER; ++frame) {
      f.Mark();
      f.RunFrames(1);
      for (const FixtureSpawn& s : f.Spawns())
        if (s.kind == KIND_TILE_RISER && frame > 0) lastRing = frame;
    }
    EXPECT_EQ(b->kind, 0) << c.what;
    EXPECT_EQ(lastRing, c.lastRingFrame) << c.what;
    f.RunFrames(60);  // the movers finish
    for (int r = 0; r < 7; ++r)
      for (int col = 0; col < 20; ++col) {
        const int d = std::abs(r - c.row) + std::abs(col - c.column);
        // A tile at distance d (rows plus columns) from the centre gets levels - d while d <
        // levels, so a three-level hill at (3, 3) gives (3, 4) 2 and (3, 5) 1; columns 18 and 19
        // stay flat in every case, cutting the column-17 hill off at the map's side.
        const int want = col < 18 && d < c.levels ? c.levels - d : 0;
        EXPECT_EQ(HillLevels(r, col), want) << c.what << " at " << r << "," << col;
      }
  }
}

TEST(KS_EDITION_NAME(TerrainRaisers), TheMovingHillSinksAtStageTwoAndRisesWhereItIsPut) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatHillMap(18, 18) + "state mapNum=14 primary=30\nsetup\n")) << f.Error();
  f.RunFrames(1);
  // At set-up the hill stands six levels high at home, so (8, 11), five columns away, has one
  // level and (8, 12) none.
  EXPECT_EQ(HillLevels(8, 6), 6) << "home: row 8, column 6";
  EXPECT_EQ(HillLevels(8, 11), 1);
  EXPECT_EQ(HillLevels(8, 12), 0);
  EventByte(MAP_EVENT_STAGE) = 2;
  EventByte(MAP_EVENT_BUSY) = 1;
  int frames = 0;
  while (EventByte(MAP_EVENT_BUSY) != 0 && frames < 200) {
    f.RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 57) << "the builder's 56 frames, seen on the next";
  EXPECT_EQ(AllHillLevels(18, 18), std::vector<int>(18 * 18, 0));
  // Kind 709 starts a second hill at (row 6, column 8); this one rises there too.
  EventByte(MAP_EVENT_BUSY) = 1;
  // Busy is set again so the loop below can wait for it to clear after the start object has
  // written stage 1, row 6 and column 8.
  GameObject* start = SpawnObject();
  start->kind = KIND_HILL_START;
  f.RunFrames(1);
  EXPECT_EQ(EventByte(MAP_EVENT_STAGE), 1);
  EXPECT_EQ(EventByte(MAP_EVENT_ROW), 6);
  EXPECT_EQ(EventByte(MAP_EVENT_COLUMN), 8);
  while (EventByte(MAP_EVENT_BUSY) != 0 && frames < 400) {
    f.RunFrames(1);
    ++frames;
  }
  f.RunFrames(60);
  EXPECT_EQ(HillLevels(6, 8), 12) << "the new hill at once, the old one risen on the same tile";
  EXPECT_EQ(HillLevels(8, 6), 4) << "two levels of each, four tiles away";
  // Kind 708 asks for the sink.
  GameObject* lower = SpawnObject();
  lower->kind = KIND_HILL_LOWER;
  f.RunFrames(1);
  EXPECT_EQ(EventByte(MAP_EVENT_STAGE), 2);
  for (const GameObject& g : ObjectPool) EXPECT_NE(g.kind, KIND_HILL_LOWER) << "it acts once";
}

TEST(KS_EDITION_NAME(TerrainRaisers), AHillSetUpAtStageTwoIsBuiltAtItsBytesAndSinksAtOnce) {
  BattleFixture f;
  // Byte 0 is the stage, 1 the row and 2 the column: stage 2 with row 3, column 12 builds the hill
  // there instead of at home.
  ASSERT_TRUE(f.Load(FlatHillMap(18, 18) +
                     "state mapNum=14 primary=30 mapEventBytes[0]=2 mapEventBytes[1]=3 mapEventBytes[2]=12\n"
                     "setup\n"))
      << f.Error();
  f.RunFrames(1);
  EXPECT_EQ(HillLevels(3, 12), 6);
  EXPECT_EQ(HillLevels(8, 6), 0) << "not at home";
  f.RunFrames(2);
  bool lowering = false;
  // A few frames after set-up a hill lowerer is at work; 120 frames later every tile is flat.
  for (const GameObject& g : ObjectPool) lowering |= g.kind == KIND_HILL_LOWERER;
  EXPECT_TRUE(lowering);
  f.RunFrames(120);
  EXPECT_EQ(AllHillLevels(18, 18), std::vector<int>(18 * 18, 0));
}

TEST(KS_EDITION_NAME(TerrainRaisers), TheHillSpawnerRaisesUnderItsLinkAndNothingWithoutOne) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatHillMap(6, 6))) << f.Error();
  BattleUnit* u = PlaceFixtureUnit(1, 2, 4);
  GameObject* with = SpawnObject();
  with->kind = KIND_HILL_SPAWNER;
  // Only this spawner gets a link, the placed unit's sprite object.
  ObjectView<TerrainRaiser>(with)->link = u->spriteObject;
  GameObject* without = SpawnObject();
  without->kind = KIND_HILL_SPAWNER;
  f.Mark();
  f.RunFrames(1);
  for (const GameObject& g : ObjectPool) EXPECT_NE(g.kind, KIND_HILL_SPAWNER) << "both act once";
  int builders = 0;
  for (const FixtureSpawn& s : f.Spawns())
    if (s.kind == KIND_HILL_RAISER) {
      ++builders;
      // The one builder is at tile column 4, row 2 (positions in 256ths of a tile), under the
      // linked unit; the unlinked spawner makes none.
      EXPECT_EQ(s.x >> 8, 4);
      EXPECT_EQ(s.z >> 8, 2);
    }
  EXPECT_EQ(builders, 1);
}

}  // namespace
}  // namespace KS_EDITION_NS
