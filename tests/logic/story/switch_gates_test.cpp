// The plates and gates of map 27: every pressed gate rebuilt at set-up, one
// switch's sequence (switch 2's two gates), the order of switches pressed
// together and the gate lowerer's animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/battle/turn_controller.h"
#include "logic/story/plate_switches.h"
#include "logic/story/switch_gates.h"
#include "tests/logic/story/switch_event_rig.h"

namespace KS_EDITION_NS {
namespace {

using namespace switch_rig;

// Plates (column, row) of switches 0..3 and the gates' top tiles.
constexpr int kPlates[4][2] = {{22, 14}, {9, 9}, {15, 12}, {1, 1}};
// Each gate is given by the (column, row) of its top tile; Map27 and GateDown also treat the tile
// one row below as part of the gate, so every gate covers two tiles of one column.
constexpr int kGates[5][2] = {{11, 1}, {19, 13}, {3, 1}, {11, 13}, {7, 9}};

// Map 27 with the gate tiles five levels up.
std::string Map27(const std::string& flags) {
  std::string text;
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 23; ++c) {
      bool gate = false;
      // A tile is raised five levels when it is a gate's top tile or the one under it; gate {11,
      // 1}, for example, raises rows 1 and 2 of column 11.
      for (const auto& g : kGates) gate = gate || (g[0] == c && (g[1] == r || g[1] + 1 == r));
      text += (c ? " " : "") + std::string(gate ? "0^5" : "0");
    }
    text += "\n";
  }
  // The caller's flags land between primary and mapEventBytes[20]; the camera line gives the view
  // that the tests later compare with LiveCamera.
  return text + "mesh\nstate mapNum=27 primary=3 " + flags + " mapEventBytes[20]=1\ncamera 300 700 0 900 -40 30 -90\nsetup\n";
}

// Down means both tiles have vertex 0 at y, terrain 0 and a height byte of -y / 16 (y -16 gives
// 1); the lowered texture on the top tile is required only when y is not -16.
bool GateDown(int gate, int y) {
  const int c = kGates[gate][0], r = kGates[gate][1];
  for (int row : {r, r + 1})
    if (VertexY(row, c, 0) != y || Terrain(row, c) != 0 || Height(row, c) != -y / 16) return false;
  return MapTileAt(r, c)->faceSprites[0] == LOWERED_GATE_TEXTURE || y == -16;
}

TEST(KS_EDITION_NAME(SwitchGates), PressedGatesAreRebuiltAtSetUp) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(Map27("mapEventBytes[0]=1 mapEventBytes[1]=1 mapEventBytes[2]=1 mapEventBytes[3]=1"))) << f.Error();
  // Spawns and sound words are read from this mark on, so only what the first five frames after
  // set-up produced is checked.
  f.Mark();
  f.RunFrames(5);
  for (int g = 0; g < 5; ++g) EXPECT_TRUE(GateDown(g, -16)) << "gate " << g;
  for (const auto& p : kPlates) EXPECT_EQ(Height(p[1], p[0]), -1);
  EXPECT_EQ(battleEventBusy, 0);
  EXPECT_TRUE(f.SoundWords().empty());
  EXPECT_TRUE(f.Spawns().empty()) << "no swing, no lowerer";
  EXPECT_EQ(CountKind(KIND_SWITCH_GATES), 1) << "it is never freed";
  EXPECT_EQ(LiveCamera(), (Camera{300, 700, 0, 900, -40, 30, -90}));
}

TEST(KS_EDITION_NAME(SwitchGates), Switch2LowersTwoGatesEachWithItsPan) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(Map27(""))) << f.Error();
  f.RunFrames(2);
  Byte(MAP_EVENT_COLUMN) = 1;  // switch 2
  f.Mark();
  std::vector<int> soundFrames;
  std::size_t sounds = 0;
  std::vector<int> gate2Y;
  // The frame < 3 term keeps the loop running for two frames whatever battleEventBusy holds at
  // first; after that it stops once the event flow is idle, or at 600 frames.
  for (int frame = 1; frame <= 600 && battleEventBusy + (frame < 3) != 0; ++frame) {
    f.RunFrames(1);
    if (f.SoundWords().size() != sounds) {
      sounds = f.SoundWords().size();
      soundFrames.push_back(frame);
    }
    // Vertex 0 of row 1, column 3 is gate 2's top tile, sampled once a frame.
    gate2Y.push_back(VertexY(1, 3, 0));
  }
  EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1321, 0x0321, 0x1328, 0x0328, 0x0328}));
  ASSERT_EQ(soundFrames.size(), 5u);
  EXPECT_GE(soundFrames[4] - soundFrames[3], 48) << "the second gate gets its own pan";
  EXPECT_TRUE(GateDown(2, -16));
  EXPECT_TRUE(GateDown(3, -16));
  for (int g : {0, 1, 4}) EXPECT_FALSE(GateDown(g, -16)) << g;
  EXPECT_EQ(Height(12, 15), -1) << "switch 2's plate";
  EXPECT_EQ(LiveCamera(), (Camera{300, 700, 0, 900, -40, 30, -90}));
  EXPECT_EQ(Byte(MAP_EVENT_ACTION_CHECK), 0);
  // Gate 2 went down 2 units a frame for 31 frames, then snapped to -16.
  std::vector<int> moves;
  // Only frames where the vertex changed count as moves, so frames spent waiting between steps are
  // dropped.
  for (std::size_t i = 1; i < gate2Y.size(); ++i)
    if (gate2Y[i] != gate2Y[i - 1]) moves.push_back(gate2Y[i] - gate2Y[i - 1]);
  ASSERT_EQ(moves.size(), 32u);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(moves[i], 2) << i;
  EXPECT_EQ(moves[31], 2) << "from -18 to -16";
}

TEST(KS_EDITION_NAME(SwitchGates), SwitchesPressedTogetherPlayLowestFirst) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(Map27(""))) << f.Error();
  f.RunFrames(2);
  Byte(MAP_EVENT_FLAG_3) = 1;
  Byte(MAP_EVENT_STAGE) = 1;
  f.Mark();
  ASSERT_TRUE(RunUntil(f, 1200, [] { return GateDown(4, -16) && battleEventBusy == 0; }));
  std::vector<std::pair<int, int>> swings;
  for (const FixtureSpawn& s : f.Spawns())
    if (s.kind == KIND_EVENT_CAMERA_SWING) swings.push_back({s.x >> 8, s.z >> 8});
  EXPECT_EQ(swings, (std::vector<std::pair<int, int>>{{22, 14}, {1, 1}}));
  EXPECT_TRUE(GateDown(0, -16));
  EXPECT_EQ(f.SoundWords().size(), 8u) << "two switches of four words";
}

TEST(KS_EDITION_NAME(SwitchGates), LowererSnapsWhereTheRebuildMovesBy64) {
  // A gate on flat ground: the animation ends at -16 (62 units and a snap
  // back), the rebuild 64 units lower than before.
  BattleFixture f;
  // x 512, z 256 is column 2, row 1, so the checks below follow rows 1 and 2 of column 2.
  ASSERT_TRUE(f.Load(FlatMap(4, 4) + "object 664 512 256\n")) << f.Error();
  GameObject* l = FindKind(KIND_GATE_LOWERER);
  f.RunFrames(31);
  EXPECT_EQ(VertexY(1, 2, 0), 62);
  EXPECT_EQ(VertexY(2, 2, 0), 62);
  f.RunFrames(1);
  EXPECT_EQ(VertexY(1, 2, 0), -16);
  EXPECT_EQ(VertexY(2, 2, 1), -16);
  EXPECT_EQ(Height(2, 2), 1);
  EXPECT_EQ(Terrain(2, 2), 0);
  f.RunFrames(31);
  EXPECT_EQ(l->kind, KIND_GATE_LOWERER);
  f.RunFrames(1);
  EXPECT_EQ(l->kind, 0);
  // Called directly, it lowers rows 0 and 1 of column 0 to y 64, a height of -4 (64 / 16), and
  // puts on the lowered texture.
  LowerGateTiles(0, 0);
  EXPECT_EQ(VertexY(0, 0, 0), 64);
  EXPECT_EQ(VertexY(1, 0, 3), 64);
  EXPECT_EQ(Height(1, 0), -4);
  EXPECT_EQ(MapTileAt(1, 0)->faceSprites[0], LOWERED_GATE_TEXTURE);
}

}  // namespace
}  // namespace KS_EDITION_NS
