// The unit map object's frame cycle: which state each code starts and who
// clears the cell, the staggered spawn and its random draws, a unit that
// appears hidden, a unit without animations or without a sprite slot, the
// camera-relative flags and what a standing and a flying unit draw.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "logic/render/unit_sprites.h"
#include "logic/stage/range_grids.h"
#include "logic/core/display_buffers.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_effects.h"
#include "logic/render/map_view.h"
#include "tests/logic/battle/unit_test_support.h"
#include "tests/logic/render/ot_capture.h"

#define UnitObject KS_EDITION_NAME(UnitObject)

namespace KS_EDITION_NS {
namespace {

constexpr const char* kTwoTiles = "anim 4\n0@1 0\n0 0\n";

TEST(UnitObject, EachCodeStartsItsStateAndTheStateClearsTheCell) {
  struct Case {
    int code, state, cellAfterIdle, cellAfterState;
  } cases[] = {
      {1, 10, 1, 0},  {2, 9, 2, 0},   {3, 7, 3, 3},   {5, 8, 5, 0},   {6, 2, 6, 0},   {7, 4, 7, 0},
      {8, 6, 8, 0},   {9, 3, 0, 0},   {10, 12, 10, 0}, {11, 3, 11, 0}, {12, 13, 12, 12}, {13, 5, 13, 0},
      {17, 15, 17, 0}, {21, 16, 21, 0}, {22, 17, 22, 0}, {23, 18, 23, 0}, {24, 19, 24, 0}, {26, 21, 26, 0},
      {28, 22, 28, 0}, {29, 23, 29, 0}, {30, 24, 30, 0}, {31, 25, 31, 0}, {32, 1, 0, 0},
  };
  for (const Case& c : cases) {
    UnitWorld w;
    ASSERT_TRUE(w.Load(kTwoTiles)) << w.Error();
    // A walk and a return of no step: the origin is the unit's own tile.
    const u8 path[] = {0, 0, PATH_END, PATH_END, PATH_END, PATH_END};
    std::memcpy(PathBuffer, path, sizeof path);
    gState.castFlag = 1;
    w.Post(0, 0, c.code, 2);
    w.Run();
    EXPECT_EQ(w.State(1), c.state) << "code " << c.code;
    EXPECT_EQ(TileCommandAt(0, 0)->command, c.cellAfterIdle) << "code " << c.code;
    w.Run();
    EXPECT_EQ(TileCommandAt(0, 0)->command, c.cellAfterState) << "code " << c.code;
  }
}

TEST(UnitObject, CodesItDoesNotKnowStayInTheCell) {
  for (int code : {4, 14, 15, 16, 18, 19, 20, 25, 27, 33, 255}) {
    UnitWorld w;
    ASSERT_TRUE(w.Load(kTwoTiles)) << w.Error();
    w.Post(0, 0, code);
    w.Run(5);
    EXPECT_EQ(w.State(1), UNIT_IDLE) << code;
    EXPECT_EQ(TileCommandAt(0, 0)->command, code);
  }
}

TEST(UnitObject, UnitsSpawnedTogetherStartTheirIdlesApartOnThreeDrawsEach) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("anim 4\nseed 777\n0@1 0@2 0@3\n0@4 0@5 0@6\n")) << f.Error();
  ASSERT_TRUE(f.SpawnUnitObjects());
  // The objects run in slot order, which is the order they were spawned in.
  u32 seed = 777;
  auto rand = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
  };
  int expectedIdle[7] = {};
  s16 expectedJitter[7] = {};
  for (int id = 1; id <= 6; ++id) {
    expectedJitter[id] = static_cast<s16>(rand() % 64 - 32);
    rand();
    expectedIdle[id] = 1 + rand() % 12 + 1;
  }
  int idleAt[7] = {};
  for (int frame = 1; frame <= kUnitSpawnFrames; ++frame) {
    f.RunFrames(1);
    for (int id = 1; id <= 6; ++id)
      if (!idleAt[id] && f.Unit(id)->mapObject->step == UNIT_IDLE) idleAt[id] = frame;
  }
  EXPECT_EQ(f.Draws(), 18);
  for (int id = 1; id <= 6; ++id) {
    EXPECT_EQ(idleAt[id], expectedIdle[id]) << id;
    EXPECT_EQ(ObjectView<SpriteObject>(f.Unit(id)->spriteObject)->facingJitter, expectedJitter[id]) << id;
    EXPECT_EQ(gTileUnitMap[(id > 3) * TILE_UNIT_ROW_BYTES + ((id - 1) % 3) * 2], id);
  }
}

TEST(UnitObject, TheHiddenSpawnCodeMakesTheUnitAppearHiddenOnItsTile) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("anim 4\n0^3@1 0@2\n")) << f.Error();
  TileCommandAt(0, 0)->command = REQUEST_REINFORCEMENT;
  TileCommandAt(0, 1)->command = 18;  // not read at the spawn
  ASSERT_TRUE(f.SpawnUnitObjects());
  f.RunFrames(kUnitSpawnFrames);
  const SpriteObject* hidden = ObjectView<SpriteObject>(f.Unit(1)->spriteObject);
  const SpriteObject* shown = ObjectView<SpriteObject>(f.Unit(2)->spriteObject);
  EXPECT_EQ(TileCommandAt(0, 0)->command, 0);
  EXPECT_EQ(hidden->hidden, 1);
  EXPECT_EQ(hidden->y, 3 * 128);
  EXPECT_EQ(shown->hidden, 0);
  EXPECT_EQ(TileCommandAt(0, 1)->command, 18);
}

TEST(UnitObject, AUnitWithoutAnimationsStillEndsItsReactionsAndDrawsNothing) {
  UnitWorld w;
  ASSERT_TRUE(w.Load("0@1\n")) << w.Error();  // no anim line: no set for any unit
  ASSERT_EQ(w.Object(1)->animSet, nullptr);
  SetUpCaptureCamera(100);
  viewColumns = viewRows = 4;
  w.Post(0, 0, REQUEST_HIT);
  int frames = 0;
  for (; frames < 400 && effectDone != 1; ++frames) {
    StartCaptureFrame();
    w.Run();
    // The hit flash draws its own overlay for its 15 frames; the unit
    // itself never draws.
    if (frames > 16) EXPECT_EQ(gPrimCount, 0) << frames;
  }
  // The empty sequence ends after 256 frames.
  EXPECT_GE(frames, 256);
  EXPECT_LE(frames, 260);
  EXPECT_EQ(w.State(1), UNIT_IDLE);
}

TEST(UnitObject, AUnitWithNoRoomForItsSpriteTriesAgainNextFrame) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("anim 4\n0@1 0\n")) << f.Error();
  ASSERT_TRUE(f.SpawnUnitObjects());
  std::vector<GameObject*> filler;
  for (GameObject* o = SpawnObject(); !IsDummyObject(o); o = SpawnObject()) {
    o->kind = KIND_IDLE;
    filler.push_back(o);
  }
  f.Mark();
  f.RunFrames(5);
  EXPECT_EQ(f.Unit(1)->mapObject->step, UNIT_SPAWN);
  EXPECT_EQ(f.Unit(1)->spriteObject, nullptr);
  EXPECT_EQ(f.Draws(), 0);
  EXPECT_EQ(gDummyObject.kind, 0);
  filler.back()->kind = 0;
  f.RunFrames(kUnitSpawnFrames + 1);
  ASSERT_NE(f.Unit(1)->spriteObject, nullptr);
  EXPECT_EQ(f.Unit(1)->mapObject->step, UNIT_IDLE);
  EXPECT_EQ(f.Draws(), 3);
}

TEST(UnitObject, TheCameraYawDecidesTheMirrorAndTheBackView) {
  struct Case {
    int yaw, facing, mirror, back;
  } cases[] = {
      {0, 0, 0, 0}, {1024, 0, 0, 1}, {2048, 0, 1, 1}, {3072, 0, 1, 0}, {1024, 1024, 1, 1}, {-1024, 0, 1, 0},
  };
  UnitWorld w;
  ASSERT_TRUE(w.Load(kTwoTiles)) << w.Error();
  SpriteObject* s = w.Sprite(1);
  for (const Case& c : cases) {
    s->facingJitter = 0;
    s->facing = static_cast<u16>(c.facing);
    MapCamera.camRot.vy = static_cast<s16>(c.yaw);
    w.Run();
    EXPECT_EQ(s->mirror, c.mirror) << c.yaw << " " << c.facing;
    EXPECT_EQ(s->backView, c.back) << c.yaw << " " << c.facing;
  }
}

// What one frame links into the ordering table.
int QuadsOfAFrame(UnitWorld& w) {
  StartCaptureFrame();
  w.Run();
  return static_cast<int>(CaptureOt(gPrimBuffer->ot).size());
}

TEST(UnitObject, GroundUnitsStandAndFliersHoverOverTheirShadow) {
  UnitWorld w;
  ASSERT_TRUE(w.Load("anim 4\n0^2@1 0 0\n0 0 0\n0 0 0\nunit 1 unitCategory=4\n")) << w.Error();
  SetUpCaptureCamera(100);
  winOriginX = winOriginZ = 0;
  viewColumns = viewRows = 3;
  const int base = 2 * 128;
  int low = 1000, high = -1000;
  for (int n = 0; n < 40; ++n) {
    // Shadow, unit and the tile marker's square.
    EXPECT_EQ(QuadsOfAFrame(w), 3);
    low = std::min(low, w.Sprite(1)->y - base);
    high = std::max(high, w.Sprite(1)->y - base);
  }
  EXPECT_GE(low, 70);
  EXPECT_LE(low, 75);
  EXPECT_GE(high, 165);
  EXPECT_LE(high, 170);
  // The shadow's frame is the unit's own, in palette 7, on the shadow quad.
  EXPECT_EQ((*SpriteShapes[8]).corners[1].vx, -(*SpriteShapes[8]).corners[0].vx);

  w.f.Unit(1)->unitCategory = 0;
  w.Sprite(1)->y = 0;
  EXPECT_EQ(QuadsOfAFrame(w), 2);  // the unit and its square
  gTerrainDrawMode = 1;
  EXPECT_EQ(QuadsOfAFrame(w), 1);  // only the ground marker
  EXPECT_EQ(w.Sprite(1)->y, (2 + 2) * 128);  // the idle unit's marker stood it on its tile
  gTerrainDrawMode = 0;
}

}  // namespace
}  // namespace KS_EDITION_NS
