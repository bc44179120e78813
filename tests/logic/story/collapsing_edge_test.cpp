// The collapsing edge of map 32: the collapsed columns rebuilt at set-up
// (a stage count past the last counting as the last), a stage without units
// and its sounds, units dealt with in scan order, the 75-frame fall and a
// request past the last stage let go at once.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "logic/battle/turn_controller.h"
#include "logic/flow/object_kind_views.h"
#include "logic/render/map_effects.h"
#include "logic/story/collapsing_edge.h"
#include "tests/logic/story/sinking_events_rig.h"

namespace KS_EDITION_NS {
namespace {

using namespace sinking_rig;

// Eight rows; template columns 0 (one level) and 1 (two levels), the rest
// three levels; units where `unitAt` says.
template <class UnitAt>
std::string EdgeMap(int columns, int stage, UnitAt unitAt) {
  int next = 1;
  return MeshMap(EDGE_ROWS, columns,
                 [&](int r, int c) {
                   std::string cell = c == 0 ? "0^1" : c == 1 ? "0^2" : "0^3";
                   if (unitAt(r, c)) cell += "@" + std::to_string(next++);
                   return cell;
                 }) +
         State(32, 3, stage) + "setup\n";
}
std::string EdgeMap(int columns, int stage) {
  return EdgeMap(columns, stage, [](int, int) { return false; });
}

bool Collapsed(int row, int column) {
  const MapTile* t = MapTileAt(row, column);
  return t->vertices[0].vx == 32 * column && TopY(row, column) == (column % 2 ? -32 : -16) &&
         TerrainByte(row, column) == 9 && HeightByte(row, column) == (column % 2 ? 2 : 1);
}

TEST(KS_EDITION_NAME(CollapsingEdge), SetUpRebuildsTheCollapsedColumns) {
  struct Case {
    int stage, firstStanding;
  } cases[] = {{2, 20}, {4, 42}, {7, 42}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(EdgeMap(44, c.stage))) << f.Error();
    f.RunFrames(1);
    for (int col = 2; col < c.firstStanding; ++col)
      for (int row = 0; row < EDGE_ROWS; ++row) ASSERT_TRUE(Collapsed(row, col)) << c.stage << ": " << row << "," << col;
    EXPECT_EQ(TopY(3, c.firstStanding), -48) << c.stage;
    EXPECT_EQ(TerrainByte(3, c.firstStanding), 0);
  }
}

// A map narrower than the edge: the columns it lacks are skipped.
TEST(KS_EDITION_NAME(CollapsingEdge), ColumnsOffTheMeshAreSkipped) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(EdgeMap(12, 4))) << f.Error();
  f.RunFrames(1);
  EXPECT_TRUE(Collapsed(7, 11));
  EXPECT_EQ(MapTileAt(0, 12), nullptr);
}

TEST(KS_EDITION_NAME(CollapsingEdge), AStagePastTheLastLetsTheBattleFlowGo) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(EdgeMap(44, 5))) << f.Error();
  EventByte(MAP_EVENT_BUSY) = 1;
  f.RunFrames(2);
  EXPECT_EQ(EventByte(MAP_EVENT_BUSY), 0);
  EXPECT_EQ(battleEventBusy, 0);
}

// Plays stage `stage`, answering falls as the battle flow would one frame
// later; returns the cells asked to fall, in order.
std::vector<std::pair<int, int>> PlayStage(int stage, int* fallFrames, int* frames) {
  EventByte(MAP_EVENT_STAGE) = static_cast<u8>(stage);
  EventByte(MAP_EVENT_BUSY) = 1;
  *fallFrames = 0;
  return RunAnsweringFalls(2000, [&] {
    *fallFrames += gState.fieldDis != 0;
    return EventByte(MAP_EVENT_BUSY) == 0;
  }, frames);
}

TEST(KS_EDITION_NAME(CollapsingEdge), AStageWithoutUnitsSkipsTheScan) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(EdgeMap(44, 3))) << f.Error();
  f.RunFrames(1);
  f.Mark();
  int fall = 0, frames = 0;
  EXPECT_TRUE(PlayStage(4, &fall, &frames).empty());
  EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1356, 0x356, 0x32}));
  EXPECT_EQ(fall, 75);
  EXPECT_EQ(frames, 1 + 32 + 4 + 30 + 15 + 75 + 32);
  EXPECT_TRUE(Collapsed(5, 41));
  EXPECT_EQ(battleEventBusy, 0);
}

// The 16 pieces of debris thrown as a stage starts move as thrown: the
// first move 28..31 along x, 2..5 up and -48..48 along z; then x turns back
// (acceleration -32..-35), y keeps its step and z gains a quarter of its own.
// Every record the stage writes is written through its kind's view.
TEST(KS_EDITION_NAME(CollapsingEdge), DebrisMovesAsThrown) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(EdgeMap(44, 3))) << f.Error();
  f.RunFrames(1);
  StartViewCheck();
  struct Piece {
    const GameObject* o;
    std::vector<SVECTOR> path;
  };
  std::vector<Piece> debris;
  constexpr std::size_t kSeen = 6;
  EventByte(MAP_EVENT_STAGE) = 4;
  EventByte(MAP_EVENT_BUSY) = 1;
  f.Mark();
  RunAnsweringFalls(2000, [&] {
    if (debris.empty()) {
      // The 16 thrown together from the edge, piece k at z 1024 + 32 k; the
      // stage's smoke comes one piece at a time, from elsewhere.
      for (const FixtureSpawn& sp : f.Spawns()) {
        const GameObject& g = ObjectPool[sp.slot];
        if (sp.kind == KIND_RISING_PARTICLE && g.kind == KIND_RISING_PARTICLE) debris.push_back({&g, {{g.x, g.y, g.z, 0}}});
      }
      const int edgeX = debris.empty() ? 0 : debris.back().path[0].vx;
      std::erase_if(debris, [&](const Piece& p) { return p.path[0].vx != edgeX || (p.path[0].vz - 1024) % 32 != 0; });
      if (debris.size() < 16) debris.clear();
      f.Mark();
      return false;
    }
    bool all = true;
    for (Piece& p : debris) {
      if (p.path.size() < kSeen && p.o->kind == KIND_RISING_PARTICLE) p.path.push_back({p.o->x, p.o->y, p.o->z, 0});
      all = all && p.path.size() == kSeen;
    }
    return all || EventByte(MAP_EVENT_BUSY) == 0;
  });
  StopViewCheck();
  for (int i = 0; i < ViewMisuseCount(); ++i)
    ADD_FAILURE() << "kind " << ViewMisuseAt(i).kind << " written through " << ViewName(ViewMisuseAt(i).view)
                  << " by kind " << ViewMisuseAt(i).writer;
  ASSERT_EQ(debris.size(), 16u);
  for (const Piece& p : debris) {
    ASSERT_EQ(p.path.size(), kSeen);
    // The frames before its first move: its start, or not yet run.
    std::size_t i = 1;
    while (i < kSeen && p.path[i].vx == p.path[0].vx && p.path[i].vy == p.path[0].vy && p.path[i].vz == p.path[0].vz)
      ++i;
    ASSERT_LE(i, 3u) << "piece at z " << p.path[0].vz << " never moves";
    const int dx = p.path[i].vx - p.path[i - 1].vx, dy = p.path[i].vy - p.path[i - 1].vy;
    const int dz = p.path[i].vz - p.path[i - 1].vz;
    EXPECT_TRUE(dx >= 28 && dx <= 31) << dx;
    EXPECT_TRUE(dy >= 2 && dy <= 5) << dy;
    EXPECT_TRUE(dz >= -48 && dz <= 48) << dz;
    const int dx2 = p.path[i + 1].vx - p.path[i].vx;
    EXPECT_TRUE(dx2 >= dx - 35 && dx2 <= dx - 32) << dx << " then " << dx2;
    EXPECT_EQ(p.path[i + 1].vy - p.path[i].vy, dy);
    EXPECT_EQ(p.path[i + 1].vz - p.path[i].vz, dz + (dz >> 2));
  }
}

TEST(KS_EDITION_NAME(CollapsingEdge), UnitsOnTheStripFallOneAtATimeInScanOrder) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(EdgeMap(44, 0, [](int r, int c) {
    return (r == 3 && c == 4) || (r == 0 && c == 4) || (r == 1 && c == 6) || (r == 2 && c == 12);
  }))) << f.Error();
  f.RunFrames(1);
  f.Mark();
  int fall = 0, frames = 0;
  const auto asked = PlayStage(1, &fall, &frames);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 4}, {3, 4}, {1, 6}}));
  EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1355, 0x355, 0x30, 0x1355, 0x355}));
  EXPECT_EQ(fall, 75);
  for (auto [r, c] : asked) EXPECT_EQ(TileCommandAt(r, c)->command, 22) << r << "," << c;
  EXPECT_EQ(TileCommandAt(2, 12)->command, 0) << "beyond the new edge";
  EXPECT_TRUE(Collapsed(7, 9));
  EXPECT_EQ(TerrainByte(7, 10), 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
