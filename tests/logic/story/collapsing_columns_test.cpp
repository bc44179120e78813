// The collapsing strip of map 13: the replay at set-up, a battle collapse
// with and without a unit on the column (the camera, the sounds, the wait
// for unitFallAck), the scene kind, the collapse itself and the falling
// copies of the tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "logic/battle/turn_controller.h"
#include "logic/render/map_camera.h"
#include "logic/render/tile_height.h"
#include "logic/story/collapsing_columns.h"
#include "logic/story/terrain_particles.h"
#include "tests/logic/story/switch_event_rig.h"

namespace KS_EDITION_NS {
namespace {

using namespace switch_rig;

// Map 13's strip and a row on either side, at least 22 columns.
std::string Map13(int stage, u16 kind, const std::string& units = "") {
  // The stage goes into the first event byte, and the camera line sets the pose that a battle
  // collapse must hand back when it ends.
  return FlatMap(7, 23) + units + "state mapNum=13 mapEventBytes[0]=" + std::to_string(stage) +
         "\ncamera 300 700 0 900 0 0 0\nobject " + std::to_string(kind) + " 0 0\n";
}

// A collapsed column has rows 2 and 5 at height -4 and rows 3 and 4 at -3, all with terrain 4 and
// the collapsed top texture; any row that differs makes it false.
bool ColumnDown(int column) {
  for (int row = 2; row <= 5; ++row) {
    const int expected = row == 2 || row == 5 ? -4 : -3;
    if (Height(row, column) != expected || Terrain(row, column) != 4 ||
        MapTileAt(row, column)->faceSprites[0] != COLLAPSED_TOP_TEXTURE)
      return false;
  }
  return true;
}

// A rubble burst frees itself in its first frame: the run listener counts
// the bursts the pass runs.
int gRubbleRuns = 0;
// The bool adds 1 only for a run of a rubble burst.
void CountRubble(GameObject* o) { gRubbleRuns += o->kind == KIND_RUBBLE_BURST; }
// The constructor zeroes the count and installs the listener, and the destructor removes it, so
// runs outside a test's scope are not counted.
struct RubbleCounter {
  RubbleCounter() {
    gRubbleRuns = 0;
    gRunListener = CountRubble;
  }
  ~RubbleCounter() { gRunListener = nullptr; }
};

// Counts the fixture's recorded tile writes that carry `command`, for example REQUEST_REMOVE or
// REQUEST_TALK.
int Requests(BattleFixture& f, int command) {
  return static_cast<int>(std::count_if(f.TileWrites().begin(), f.TileWrites().end(),
                                        [command](const FixtureTileWrite& w) { return w.command == command; }));
}

TEST(KS_EDITION_NAME(CollapsingColumns), SetUpReplaysTheCollapsesAndStopsAfterColumn4) {
  struct Case {
    u16 kind;
    int stage, column;
  } cases[] = {{KIND_COLUMN_COLLAPSE, 2, 19}, {KIND_COLUMN_SWEEP, 2, 19}, {KIND_COLUMN_COLLAPSE, 20, 3},
               {KIND_COLUMN_SWEEP, 20, 3}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(Map13(c.stage, c.kind))) << f.Error();
    GameObject* o = FindKind(c.kind);
    f.RunFrames(1);
    const ColumnCollapse* col = ObjectView<ColumnCollapse>(o);
    EXPECT_EQ(col->column, c.column) << c.kind << " stage " << c.stage;
    // Stage 2 gives column 19 with 21 - 19 = 2 collapsed, columns 20 and 21. Stage 20 stops at
    // column 3 with 18 collapsed, columns 4 to 21, because the strip has no more columns.
    EXPECT_EQ(col->collapsed, 21 - c.column) << c.kind;
    // x goes back 256 per collapsed column: 5504 - 512 = 4992 for stage 2 and 5504 - 4608 = 896
    // for stage 20.
    EXPECT_EQ(col->x, 5504 - 256 * (21 - c.column)) << c.kind;
    for (int column = 3; column <= 22; ++column)
      EXPECT_EQ(ColumnDown(column), column > c.column && column <= 21) << c.kind << " column " << column;
    // The replay at set-up takes no camera and plays no sound.
    EXPECT_EQ(battleEventBusy, 0) << c.kind;
    EXPECT_TRUE(f.SoundWords().empty()) << c.kind;
    // Asked for more than the strip has: only eventBusy is answered.
    if (c.stage == 20) {
      // Stage 21 asks for a column past the end; after three frames busy is cleared, column 3 is
      // still up and no tile chunk was spawned.
      Byte(MAP_EVENT_STAGE) = 21;
      Byte(MAP_EVENT_BUSY) = 1;
      f.RunFrames(3);
      EXPECT_EQ(Byte(MAP_EVENT_BUSY), 0) << c.kind;
      EXPECT_EQ(col->column, 3) << c.kind;
      EXPECT_FALSE(ColumnDown(3)) << c.kind;
      EXPECT_EQ(CountKind(KIND_TILE_CHUNK), 0) << c.kind;
    }
  }
}

TEST(KS_EDITION_NAME(CollapsingColumns), CollapseColumnSinksTheStripAndRetexturesTheNextColumn) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(7, 23))) << f.Error();
  MapTile before[7][23];
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 23; ++c) before[r][c] = *MapTileAt(r, c);
  CollapseColumn(10);
  EXPECT_TRUE(ColumnDown(10));
  // Vertex y is 64 on edge row 2 and 48 on inner row 3, sixteen times the size of the -4 and -3
  // heights.
  EXPECT_EQ(VertexY(2, 10, 0), 64);
  EXPECT_EQ(VertexY(3, 10, 0), 48);
  // Column 9, the next to fall, gets new faces: slot 4 changes on edge rows 2 and 5, slot 5 on
  // inner rows 3 and 4.
  EXPECT_EQ(MapTileAt(2, 9)->faceSprites[4], 0x0237);
  EXPECT_EQ(MapTileAt(3, 9)->faceSprites[5], 0x0265);
  EXPECT_EQ(MapTileAt(4, 9)->faceSprites[5], 0x0265);
  EXPECT_EQ(MapTileAt(5, 9)->faceSprites[4], 0x0237);
  // Rows 0, 1 and 6 lie outside the strip and keep height 0.
  for (int r : {0, 1, 6}) EXPECT_EQ(Height(r, 10), 0) << "outside the strip";
  CollapseColumn(4);
  EXPECT_TRUE(ColumnDown(4));
  // Collapsing column 10 changed column 9, but after column 4 falls every byte of column 3 matches
  // the copy made before.
  for (int r = 0; r < 7; ++r)
    EXPECT_EQ(std::memcmp(MapTileAt(r, 3), &before[r][3], sizeof(MapTile)), 0) << "column 3 is left alone, row " << r;
}

TEST(KS_EDITION_NAME(CollapsingColumns), FallingTilesAreCopiesOfTheirRowsTemplate) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(7, 23))) << f.Error();
  for (int t = 0; t < 2; ++t) {
    gFallingTileTemplates[t] = *MapTileAt(0, 0);
    // Top faces 700 and 701 show which template a falling tile copied.
    gFallingTileTemplates[t].faceSprites[0] = static_cast<s16>(700 + t);
  }
  const int templateOfSlot[4] = {0, 1, 1, 0};
  for (int slot = 0; slot < 6; ++slot) {
    // Slot s uses row 2 + s % 4 and buffer s % 4, so slots 4 and 5 reuse buffers 0 and 1 for rows
    // 2 and 3. Rows 2 and 5 copy template 0 and rows 3 and 4 copy template 1.
    GameObject* o = SpawnFallingTile(2 + slot % 4, 12, slot);
    ASSERT_EQ(o->kind, KIND_TILE_CHUNK);
    const TileChunk* chunk = ObjectView<TileChunk>(o);
    EXPECT_EQ(chunk->source, &gFallingTiles[slot % 4]) << slot;
    EXPECT_EQ(gFallingTiles[slot % 4].faceSprites[0], 700 + templateOfSlot[slot % 4]) << slot;
    // Column 12 gives x = 12 * 256 + 128 = 3200, and row 2 gives z = 640.
    EXPECT_EQ(o->x, 12 * 256 + 128);
    EXPECT_EQ(o->y, 512);
    EXPECT_EQ(o->z, (2 + slot % 4) * 256 + 128);
  }
  // The copies fall, land and free themselves.
  f.RunFrames(3);
  // After three frames the first spawned chunk has left y 512, and all six are still live.
  EXPECT_NE(ObjectPool[FIRST_SPAWN_SLOT].y, 512);
  EXPECT_EQ(CountKind(KIND_TILE_CHUNK), 6);
  EXPECT_TRUE(RunUntil(f, 400, [] { return CountKind(KIND_TILE_CHUNK) == 0; }));
}

TEST(KS_EDITION_NAME(CollapsingColumns), BattleCollapseWithoutUnits) {
  for (int startYaw : {100, 2000, 3900}) {
    BattleFixture f;
    ASSERT_TRUE(f.Load(Map13(0, KIND_COLUMN_COLLAPSE))) << f.Error();
    MapCamera.camRot.vy = static_cast<s16>(startYaw);
    f.RunFrames(2);
    Byte(MAP_EVENT_STAGE) = 1;
    Byte(MAP_EVENT_BUSY) = 1;
    f.Mark();
    f.RunFrames(1);
    EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1313}));
    f.RunFrames(1);
    EXPECT_EQ(battleEventBusy, 1);
    // The target yaw is unwrapped to lie within half a turn of the start, so from 3900 the camera
    // need not sweep back across the whole circle.
    const int yaw = UnwrapAngleNear(startYaw, ChooseCameraQuadrant(4, 21, 1));
    EXPECT_LE(std::abs(yaw - startYaw), 2048) << startYaw << ": the collapse yaw lies the short way";
    for (int frame = 1; frame <= 48; ++frame) {
      f.RunFrames(1);
      const int now = MapCamera.camRot.vy;
      // Each frame the yaw stays between the start and the target, so the easing never overshoots.
      EXPECT_GE(now, std::min(startYaw, yaw)) << startYaw << " frame " << frame;
      EXPECT_LE(now, std::max(startYaw, yaw)) << startYaw << " frame " << frame;
      // The second sound comes 32 frames into the swing.
      if (frame == 32) EXPECT_EQ(f.SoundWords().back(), 0x0313);
    }
    EXPECT_EQ(MapCamera.camRot.vy, yaw);
    EXPECT_EQ(MapCamera.camRot.vx, 384);
    EXPECT_EQ(MapCamera.camZoom.vz, 768);
    EXPECT_TRUE(ColumnDown(21));
    EXPECT_EQ(CountKind(KIND_TILE_CHUNK), 4);
    EXPECT_EQ(Requests(f, REQUEST_REMOVE), 0) << "no unit stood there";
    // After the 48 camera frames the event stays busy for 96 + 47 more frames and clears on the
    // next.
    f.RunFrames(96 + 47);
    EXPECT_EQ(Byte(MAP_EVENT_BUSY), 1);
    f.RunFrames(1);
    EXPECT_EQ(Byte(MAP_EVENT_BUSY), 0);
    // The camera returns to the pose from Map13's camera line, with the yaw masked to 12 bits.
    EXPECT_EQ(LiveCamera(), (Camera{300, startYaw & 0xFFF, 0, 900, 0, 0, 0}));
    EXPECT_EQ(battleEventBusy, 1) << "the turn controller gives the camera back";
    // The next collapse will take column 20.
    EXPECT_EQ(ObjectView<ColumnCollapse>(FindKind(KIND_COLUMN_COLLAPSE))->column, 20);
    EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1313, 0x0313}));
  }
}

TEST(KS_EDITION_NAME(CollapsingColumns), AUnitOnTheColumnIsDealtWithFirst) {
  BattleFixture f;
  // A unit on row 3 of column 21.
  std::string map;
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 23; ++c) map += (c ? " " : "") + std::string(r == 3 && c == 21 ? "0@1" : "0");
    map += "\n";
  }
  ASSERT_TRUE(f.Load(map + "mesh\nstate mapNum=13\nobject 288 0 0\n")) << f.Error();
  // The unit map holds two bytes per column, so row 3, column 21 is at 3 * TILE_UNIT_ROW_BYTES +
  // 42.
  ASSERT_EQ(gTileUnitMap[3 * TILE_UNIT_ROW_BYTES + 21 * 2], 1);
  f.RunFrames(1);
  Byte(MAP_EVENT_STAGE) = 1;
  Byte(MAP_EVENT_BUSY) = 1;
  // The ack starts at 1. The collapse clears it when it asks about the unit and does not go on
  // while it is 0.
  Byte(MAP_EVENT_UNIT_FALL_ACK) = 1;
  f.Mark();
  RubbleCounter rubble;
  f.RunFrames(2 + 48);
  // With a unit on the column, the first sounds are 0x1312 and 0x0312, not the 0x1313 and 0x0313
  // of an empty column.
  EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1312, 0x0312}));
  f.RunFrames(1);
  // Eight runs are two bursts for each of rows 2 to 5.
  EXPECT_EQ(gRubbleRuns, 8) << "two rubble bursts a row";
  f.RunFrames(32 + 1);  // row 2 is empty and passes; row 3 holds the unit
  EXPECT_EQ(Requests(f, REQUEST_TALK), 1);
  EXPECT_EQ(Byte(MAP_EVENT_UNIT_FALL_ACK), 0);
  f.RunFrames(60);
  // For 60 frames with the ack at 0 the column stays up and no second talk request is made.
  EXPECT_FALSE(ColumnDown(21)) << "the column waits for the unit";
  EXPECT_EQ(battleEventBusy, 1);
  EXPECT_EQ(Requests(f, REQUEST_TALK), 1);
  Byte(MAP_EVENT_UNIT_FALL_ACK) = 1;
  f.RunFrames(3 + 45);  // the acknowledgement, rows 4 and 5, then 45 frames of sound
  EXPECT_EQ(f.SoundWords(), (std::vector<s32>{0x1312, 0x0312, 0x1313, 0x0313}));
  EXPECT_TRUE(ColumnDown(21));
  EXPECT_EQ(Requests(f, REQUEST_REMOVE), 1) << "the unit's ground is gone";
  // The remove request targets row 3, where the unit stood.
  EXPECT_EQ(f.TileWrites().back().row, 3);
  EXPECT_TRUE(RunUntil(f, 200, [] { return Byte(MAP_EVENT_BUSY) == 0; }));
}

TEST(KS_EDITION_NAME(CollapsingColumns), SceneSweepDropsAColumnPerRequestWithoutCamera) {
  BattleFixture f;
  std::string map;
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 23; ++c) map += (c ? " " : "") + std::string(r == 3 ? "2" : "0");
    map += "\n";
  }
  // primary=16 with setup spawns one sweep object; row 3's cells carry height 2.
  ASSERT_TRUE(f.Load(map + "mesh\nstate mapNum=13 primary=16\ncamera 300 700 0 900 0 0 0\nsetup\n")) << f.Error();
  EXPECT_EQ(CountKind(KIND_COLUMN_SWEEP), 1);
  f.RunFrames(1);
  for (int n = 1; n <= 3; ++n) {
    Byte(MAP_EVENT_STAGE) = static_cast<u8>(n);
    Byte(MAP_EVENT_BUSY) = 1;
    f.Mark();
    RubbleCounter rubble;
    f.RunFrames(4);
    // Request n drops column 22 - n, so columns 21, 20 and 19 fall and column 18 stays up.
    EXPECT_TRUE(ColumnDown(22 - n)) << n;
    // Busy stays set for two frames after the column is down.
    EXPECT_EQ(Byte(MAP_EVENT_BUSY), 1);
    f.RunFrames(2);
    EXPECT_EQ(Byte(MAP_EVENT_BUSY), 0) << n;
    int chunks = 0;
    for (const FixtureSpawn& s : f.Spawns()) chunks += s.kind == KIND_TILE_CHUNK;
    EXPECT_EQ(gRubbleRuns, 4) << n << ": one rubble burst a row";
    EXPECT_LE(chunks, 4) << n;
    // Counting restarts at each Mark, so every request adds exactly one remove, for row 3.
    EXPECT_EQ(Requests(f, REQUEST_REMOVE), 1) << "row 3's height cell is not zero";
  }
  EXPECT_FALSE(ColumnDown(18));
  EXPECT_TRUE(f.SoundWords().empty());
  EXPECT_EQ(LiveCamera(), (Camera{300, 700, 0, 900, 0, 0, 0}));
  EXPECT_EQ(battleEventBusy, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
