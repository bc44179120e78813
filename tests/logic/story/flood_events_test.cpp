// The plate-triggered sinkings: map 28's floor under the camera, map 35's
// bridge (both courses, a nearly full pool, set-up after the event) and map
// 38's sluice and flood (an empty channel, a flier left alone, the water
// sheet without its stop signal, the channel heights).
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "logic/battle/turn_controller.h"
#include "logic/core/battle_units.h"
#include "logic/core/lz_decode.h"
#include "logic/core/object_views.h"
#include "logic/render/map_camera.h"
#include "logic/render/battle_camera.h"
#include "logic/render/sprite_tables.h"
#include "logic/story/sinking_bridge.h"
#include "logic/story/sinking_floors.h"
#include "logic/story/sluice.h"
#include "logic/story/switch_event_common.h"
#include "logic/story/terrain_particles.h"
#include "tests/logic/story/sinking_events_rig.h"

namespace KS_EDITION_NS {
namespace {

using namespace sinking_rig;

// Counts the occurrences of one sound word among those recorded.
int CountWord(const std::vector<s32>& words, s32 w) { return static_cast<int>(std::count(words.begin(), words.end(), w)); }

TEST(KS_EDITION_NAME(SinkingFloors), MapTwentyEightSinksItsFloorAfterThePlateSwing) {
  BattleFixture f;
  // Sets up map 28 before its event, then sets stage 1 by hand to start it.
  ASSERT_TRUE(f.Load(FlatMap(21, 16) + State(28, 3) + "setup\n")) << f.Error();
  f.RunFrames(1);
  f.Mark();
  EventByte(MAP_EVENT_STAGE) = 1;
  GameObject* e = FirstOfKind(KIND_COLUMN_SINK_EVENT);
  ASSERT_NE(e, nullptr);
  int frames = 0;
  // Runs up to 600 frames until the event reaches step 4, with the number of frames run written to
  // frames.
  RunAnsweringFalls(600, [&] { return e->step == 4; }, &frames);
  EXPECT_EQ(TopY(19, 2), 16) << "the swing sank the plate";
  EXPECT_EQ(TopY(15, 13), 48);
  EXPECT_EQ(HeightByte(13, 13), -3);
  // The stage byte stays at 1, and the event object stays alive at step 4.
  EXPECT_EQ(EventByte(MAP_EVENT_STAGE), 1);
  EXPECT_EQ(battleEventBusy, 0);
  EXPECT_EQ(e->kind, KIND_COLUMN_SINK_EVENT) << "it stays, idle";
  const std::vector<s32>& words = f.SoundWords();
  EXPECT_EQ(CountWord(words, 0x132A), 1);
  EXPECT_EQ(CountWord(words, 0x32A), 1);
  // The run must last more than 84 + 48 + 114 + 32 = 278 frames.
  EXPECT_GT(frames, 84 + 48 + 114 + 32);
}

TEST(KS_EDITION_NAME(SinkingFloors), MapTwentyEightSetUpAfterTheEventIsAlreadySunk) {
  BattleFixture f;
  // Stage 1 at set-up: the floor is laid sunk at once, and no event object is made.
  ASSERT_TRUE(f.Load(FlatMap(21, 16) + State(28, 3, 1) + "setup\n")) << f.Error();
  f.RunFrames(1);
  EXPECT_EQ(TopY(14, 13), 48);
  EXPECT_EQ(HeightByte(15, 13), -3);
  EXPECT_EQ(TopY(19, 2), 16) << "the plate";
  EXPECT_EQ(CountKind(KIND_COLUMN_SINK_EVENT), 0);
  EXPECT_EQ(SpriteRect[596].h, 24) << "the rectangles keep the set-up's height";
}

// ---- map 35 -----------------------------------------------------------------

// 16 rows of 44 columns (the spare row 15 reaches column 41); units where
// `units` lists them (row, column, side).
std::string BridgeMap(int stage, std::vector<std::vector<int>> units = {}) {
  // Cells with a unit read "0@" and a number that counts up from 1 as the mesh builder visits
  // them. The unit lines are numbered from 1 again, in list order, each with its side.
  std::string setup;
  int id = 1;
  std::string map = MeshMap(16, 44, [&](int r, int c) {
    for (const auto& u : units)
      if (u[0] == r && u[1] == c) return "0@" + std::to_string(id++);
    return std::string("0");
  });
  id = 1;
  for (const auto& u : units) setup += "unit " + std::to_string(id++) + " side=" + std::to_string(u[2]) + "\n";
  return map + setup + State(35, 3, stage) + "setup\n";
}

// The bridge counts as sunk only if all ten tiles, rows 7 and 8 of columns 9 to 13, have terrain
// 4, texture 405, top 64 and height byte -4.
bool BridgeSunk() {
  for (int c = 9; c <= 13; ++c)
    for (int r : {7, 8})
      if (TerrainByte(r, c) != 4 || MapTileAt(r, c)->faceSprites[0] != 405 || TopY(r, c) != 64 ||
          HeightByte(r, c) != -4)
        return false;
  return true;
}

// Stage 1 at set-up lays the bridge already sunk and lowers the plate at (8, 18), with no sink
// object made.
TEST(KS_EDITION_NAME(SinkingBridge), SetUpAfterTheEventLaysTheBridgeInTheWater) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(BridgeMap(1))) << f.Error();
  f.RunFrames(1);
  EXPECT_TRUE(BridgeSunk());
  EXPECT_EQ(TopY(8, 18), 16) << "the plate";
  EXPECT_EQ(CountKind(KIND_BRIDGE_SINK), 0);
}

// The chunks in the air: all are thrown in one frame and each lives past
// 32 frames, so the most seen alive at once is the number thrown.
struct ChunkWatch {
  // most is the largest number of chunks alive in any one frame. allFromRowEight records whether
  // every chunk started at z 2048, which is row 8 at 256 units a row.
  int most = 0;
  bool allFromRowEight = true;
  void Look() {
    int n = 0;
    for (const GameObject& o : ObjectPool)
      if (o.kind == KIND_TILE_CHUNK) {
        ++n;
        // A chunk still at step 0 has not stored startZ yet, so its current z is read instead.
        allFromRowEight = allFromRowEight && (o.step == 0 ? o.z : ObjectView<TileChunk>(&o)->startZ) == 2048;
      }
    most = std::max(most, n);
  }
};

TEST(KS_EDITION_NAME(SinkingBridge), AnEmptyBridgeBreaksAtOnceWhileTheCameraTurns) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(BridgeMap(0))) << f.Error();
  f.RunFrames(1);
  f.Mark();
  EventByte(MAP_EVENT_STAGE) = 1;
  GameObject* b = FirstOfKind(KIND_BRIDGE_SINK);
  int yawAtFive = -1, yawAtSeven = -1;
  ChunkWatch chunks;
  // Runs frames until step 9, bounded at 600. The yaw is read on the first frame at step 5 and
  // again at step 7.
  for (int frame = 0; frame < 600 && b->step != 9; ++frame) {
    f.RunFrames(1);
    chunks.Look();
    if (b->step == 5 && yawAtFive < 0) {
      KillKind(KIND_CAMERA_FOCUS);  // the focus's own last frames of easing are not the turn's
      yawAtFive = MapCamera.camRot.vy;
    }
    if (b->step == 7 && yawAtSeven < 0) yawAtSeven = MapCamera.camRot.vy;
  }
  // The yaw at step 7 must be the yaw at step 5 less 1024, kept within 0..4095.
  EXPECT_EQ(yawAtSeven, (yawAtFive - 1024) & 0xFFF) << "a quarter turn in 64 frames";
  EXPECT_EQ(b->step, 9);
  EXPECT_TRUE(BridgeSunk());
  // Five chunks, one for each of columns 9 to 13.
  EXPECT_EQ(chunks.most, 5) << "one a column";
  EXPECT_TRUE(chunks.allFromRowEight);
  EXPECT_EQ(CountWord(f.SoundWords(), 0x1325), 1);
  EXPECT_EQ(CountWord(f.SoundWords(), 0x325), 1);
  EXPECT_EQ(battleEventBusy, 0);
  EXPECT_EQ(EventByte(MAP_EVENT_ACTION_CHECK), 0);
}

TEST(KS_EDITION_NAME(SinkingBridge), UnitsOnTheBridgeAreDealtWithFirst) {
  BattleFixture f;
  // The units are listed out of row order: side 2 at (8, 12) first, then side 1 at (7, 9).
  ASSERT_TRUE(f.Load(BridgeMap(0, {{8, 12, 2}, {7, 9, 1}}))) << f.Error();
  f.RunFrames(1);
  f.Mark();
  EventByte(MAP_EVENT_STAGE) = 1;
  GameObject* b = FirstOfKind(KIND_BRIDGE_SINK);
  ChunkWatch chunks;
  const auto asked = RunAnsweringFalls(1200, [&] {
    chunks.Look();
    return b->step == 9;
  });
  // The falls are asked in row order, (7, 9) first, whatever the order of the list.
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{7, 9}, {8, 12}}));
  EXPECT_TRUE(BridgeSunk());
  EXPECT_EQ(TileCommandAt(7, 9)->command, 22);
  EXPECT_EQ(TileCommandAt(8, 12)->command, 22);
  // Nine chunks out of the ten bridge cells.
  EXPECT_EQ(chunks.most, 9) << "every cell from the second on";
  // Each of these six sound words is played exactly once.
  for (s32 w : {0x1313, 0x373, 0x1325, 0x52, 0x325, 0x53}) EXPECT_EQ(CountWord(f.SoundWords(), w), 1) << w;
}

// An enemy alone on the bridge: the flag reads the tile-information byte,
// so the bridge breaks at once although the cell is taken.
TEST(KS_EDITION_NAME(SinkingBridge), TheUnitsFlagReadsThePlayersByte) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(BridgeMap(0, {{7, 10, 2}}))) << f.Error();
  f.RunFrames(1);
  EventByte(MAP_EVENT_STAGE) = 1;
  GameObject* b = FirstOfKind(KIND_BRIDGE_SINK);
  const auto asked = RunAnsweringFalls(800, [&] { return b->step == 9; });
  // No fall is asked at all.
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(TileCommandAt(7, 10)->command, 22) << "swept off with the bridge";
}

TEST(KS_EDITION_NAME(SinkingBridge), ANearlyFullPoolThrowsNoChunksButTheBridgeSinks) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(BridgeMap(0, {{8, 9, 1}}))) << f.Error();
  f.RunFrames(1);
  f.Mark();
  EventByte(MAP_EVENT_STAGE) = 1;
  GameObject* b = FirstOfKind(KIND_BRIDGE_SINK);
  // Runs until the event reaches step 6 with step2 also at 6, just before chunks would be thrown.
  RunAnsweringFalls(1200, [&] { return b->step == 6 && b->step2 == 6; });
  while (CountFreeObjects() > 40) SpawnObject()->kind = KIND_SPRITE_OBJECT;
  // With the pool filled down to 40 free objects, no chunk is thrown, yet the sinking still
  // reaches step 9.
  ChunkWatch chunks;
  RunAnsweringFalls(400, [&] {
    chunks.Look();
    return b->step == 9;
  });
  EXPECT_EQ(b->step, 9);
  EXPECT_TRUE(BridgeSunk());
  EXPECT_EQ(chunks.most, 0);
}

// A mesh narrower than the spare row's columns 32-41: the copies are
// skipped, never written past the mesh's last tile.
TEST(KS_EDITION_NAME(SinkingBridge), SpareRowColumnsOffTheMeshAreSkipped) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(MeshMap(16, 30, [](int, int) { return std::string("0"); }) + State(35, 3) + "setup\n"))
      << f.Error();
  // Copies the bytes of twelve tiles just past the 16 x 30 mesh before the event. They must be
  // unchanged after it.
  const std::size_t meshBytes = 16 * 30 * sizeof(MapTile);
  std::vector<u8> beyond(gMapTileData + meshBytes, gMapTileData + meshBytes + 12 * sizeof(MapTile));
  f.RunFrames(1);
  EventByte(MAP_EVENT_STAGE) = 1;
  GameObject* b = FirstOfKind(KIND_BRIDGE_SINK);
  RunAnsweringFalls(600, [&] { return b->step == 9; });
  EXPECT_TRUE(BridgeSunk());
  EXPECT_TRUE(std::equal(beyond.begin(), beyond.end(), gMapTileData + meshBytes));
}

// ---- map 38 -----------------------------------------------------------------

std::string SluiceMap(int stage, std::vector<std::vector<int>> units = {}) {
  // Seventeen rows of 30 columns. Units are placed as in BridgeMap, but each is given a
  // unitCategory instead of a side.
  int id = 1;
  std::string map = MeshMap(17, 30, [&](int r, int c) {
    for (const auto& u : units)
      if (u[0] == r && u[1] == c) return "0@" + std::to_string(id++);
    return std::string("0");
  });
  id = 1;
  std::string setup;
  for (const auto& u : units) setup += "unit " + std::to_string(id++) + " unitCategory=" + std::to_string(u[2]) + "\n";
  return map + setup + State(38, 3, stage) + "setup\n";
}

// The channel counts as water only if all 33 tiles, rows 5 to 15 of columns 25 to 27, have terrain
// 4, WATER_SPRITE, top -16 and height byte 1.
bool ChannelIsWater() {
  for (int c = 25; c <= 27; ++c)
    for (int r = 5; r <= 15; ++r)
      if (TerrainByte(r, c) != 4 || MapTileAt(r, c)->faceSprites[0] != WATER_SPRITE || TopY(r, c) != -16 ||
          HeightByte(r, c) != 1)
        return false;
  return true;
}

TEST(KS_EDITION_NAME(Sluice), SetUpAfterTheFloodRebuildsPlateWaterAndSluice) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(SluiceMap(3))) << f.Error();
  f.RunFrames(1);
  EXPECT_TRUE(ChannelIsWater());
  EXPECT_EQ(TopY(4, 21), 16) << "the plate";
  // The sluice tile's face 1 stands at -48 and its face 3 at -16.
  const MapTile* t = MapTileAt(4, 26);
  EXPECT_EQ(t->vertices[t->faceVertices[1][0]].vy, -48);
  EXPECT_EQ(t->vertices[t->faceVertices[3][0]].vy, -16);
  EXPECT_EQ(CountKind(KIND_SLUICE_EVENT), 0);
}

// The channel's heights take the shift before the negation: a top at -24
// gives 2 where (-y0) >> 4 would give 1.
TEST(KS_EDITION_NAME(Sluice), ChannelHeightsShiftBeforeNegating) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(SluiceMap(0))) << f.Error();
  MapTile* t = MapTileAt(9, 26);
  // Face 0's four vertices are set to -8, and the water is then applied directly. The top reads
  // -24, and -24 >> 4 = -2, negated, gives 2.
  for (int k = 0; k < 4; ++k) t->vertices[t->faceVertices[0][k]].vy = -8;
  ApplyChannelWater();
  EXPECT_EQ(TopY(9, 26), -24);
  EXPECT_EQ(HeightByte(9, 26), 2);
}

TEST(KS_EDITION_NAME(Sluice), AnEmptyChannelIsExaminedRowByRowAndFlooded) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(SluiceMap(0))) << f.Error();
  f.RunFrames(1);
  f.Mark();
  EventByte(MAP_EVENT_STAGE) = 1;
  GameObject* e = FirstOfKind(KIND_SLUICE_EVENT);
  int frames = 0;
  // Runs until step 5, bounded at 2000 frames.
  RunAnsweringFalls(2000, [&] { return e->step == 5; }, &frames);
  EXPECT_EQ(e->step, 5);
  // Eleven plays, as many as the channel rows 5 to 15.
  EXPECT_EQ(CountWord(f.SoundWords(), 0x1367), 11);
  EXPECT_EQ(CountWord(f.SoundWords(), 0x367), 0) << "nobody swept";
  EXPECT_EQ(CountKind(KIND_SWEPT_UNIT), 0);
  EXPECT_TRUE(ChannelIsWater());
  // The flood ends at stage 3, the stage whose set-up rebuilds the flooded channel.
  EXPECT_EQ(EventByte(MAP_EVENT_STAGE), 3);
  EXPECT_EQ(battleEventBusy, 0);
  const MapTile* t = MapTileAt(4, 27);
  EXPECT_EQ(t->vertices[t->faceVertices[2][0]].vy, -48) << "the sluice is up";
}

TEST(KS_EDITION_NAME(Sluice), FliersAreLeftWhereTheyStand) {
  BattleFixture f;
  // Unit 1, category 4 at (6, 26), is the flier. Unit 2, category 0 at (9, 25), is the walker.
  ASSERT_TRUE(f.Load(SluiceMap(0, {{6, 26, 4}, {9, 25, 0}}))) << f.Error();
  f.RunFrames(1);
  EventByte(MAP_EVENT_STAGE) = 1;
  GameObject* e = FirstOfKind(KIND_SLUICE_EVENT);
  GameObject* flier = f.Unit(1)->spriteObject;
  GameObject* walker = f.Unit(2)->spriteObject;
  bool swept = false;
  const auto asked = RunAnsweringFalls(2000, [&] {
    // Records whether a swept unit existed at any point in the run.
    swept = swept || CountKind(KIND_SWEPT_UNIT) > 0;
    return e->step == 5;
  });
  // Only the walker's cell is asked about. The flier stays shown with its tile command at 0, while
  // the walker is hidden and its cell's command set to 22.
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{9, 25}}));
  EXPECT_TRUE(swept);
  EXPECT_EQ(Drawn(flier)->hidden, 0);
  EXPECT_EQ(Drawn(walker)->hidden, 1);
  EXPECT_EQ(TileCommandAt(9, 25)->command, 22) << "swept off the map";
  EXPECT_EQ(TileCommandAt(6, 26)->command, 0);
}

TEST(KS_EDITION_NAME(Sluice), TheWaterSheetAloneFlowsOnForEver) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(SluiceMap(0))) << f.Error();
  // The sheet is spawned alone, with no sluice event to stop it.
  GameObject* sheet = SpawnKind(KIND_WATER_SHEET);
  f.RunFrames(600);
  ASSERT_EQ(sheet->kind, KIND_WATER_SHEET);
  const WaterSheet* w = ObjectView<WaterSheet>(sheet);
  // After 600 frames it is still flowing, with its front held at 2816 and its counter at 128.
  EXPECT_EQ(w->step, 3);
  EXPECT_EQ(w->step2, 1) << "flowing, wave height 48";
  EXPECT_EQ(w->front, 2816);
  EXPECT_EQ(w->counter, 128);
  EXPECT_EQ(TerrainByte(9, 26), 0) << "the channel turns to water only when the sheet stops";
}

}  // namespace
}  // namespace KS_EDITION_NS
