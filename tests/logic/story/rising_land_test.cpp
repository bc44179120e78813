// The rising land of map 15: the slide's easing, the start delay, the
// riders named by markers, the sea, the ramps rising and built at set-up.
#include <gtest/gtest.h>

#include "logic/battle/turn_controller.h"
#include "logic/core/display_buffers.h"
#include "logic/core/object_views.h"
#include "logic/render/sprite_tables.h"
#include "logic/story/map_events.h"
#include "logic/stage/mesh_heights.h"
#include "logic/story/rising_land.h"
#include "tests/logic/story/sinking_events_rig.h"

namespace KS_EDITION_NS {
namespace {

using namespace sinking_rig;

TEST(KS_EDITION_NAME(RisingLand), TheSlideEasesDownToNothing) {
  struct Case {
    int from, to;
  } cases[] = {{3072, 3064}, {512, 504}, {511, 507}, {64, 60}, {100, 96}, {63, 58}, {2, 0}, {1, 0}};
  for (const Case& c : cases) EXPECT_EQ(NextLandShift(c.from), c.to) << c.from;
  // The last easing alone: 99 + (-99 >> 4), and 0 + 0.
  EXPECT_EQ(EaseLandShift(100), 92);
  EXPECT_EQ(EaseLandShift(1), 0);
}

TEST(KS_EDITION_NAME(RisingLand), RampsAreBuiltAtSetUpOutsideScenes) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(12, 16) + State(15, 3) + "setup\n")) << f.Error();
  for (int column : {7, 14})
    for (int row = 8; row <= 11; ++row) {
      const MapTile* t = MapTileAt(row, column);
      EXPECT_EQ(t->faceSprites[0], RAMP_TOP_TEXTURE);
      EXPECT_EQ(TopY(row, column), -48) << row << "," << column;
      EXPECT_EQ(HeightByte(row, column), 3);
      EXPECT_EQ(TerrainByte(row, column), 0);
    }
  EXPECT_EQ(TopY(7, 7), 0);
  EXPECT_EQ(TopY(11, 8), 0);
}

// A ramp rises 4 blocks of 17 frames after a 16-frame delay, joins the map
// on the frame the fourth block is whole, shakes 16 frames and ends.
TEST(KS_EDITION_NAME(RisingLand), ARampJoinsTheMapWhenItsFourthBlockIsUp) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(12, 16) + State(15, 4))) << f.Error();
  SpriteRect[414] = {10, 20, 31, 31};
  SpriteRect[553] = {40, 50, 31, 31};
  GameObject* ramp = SpawnKind(KIND_RAMP_RISE, 7, 0, 11);
  int joined = 0, freed = 0;
  for (int frame = 1; frame <= 120 && !freed; ++frame) {
    f.RunFrames(1);
    if (!joined && TopY(11, 7) == -48) joined = frame;
    if (ramp->kind != KIND_RAMP_RISE) freed = frame;
  }
  EXPECT_EQ(joined, 84);
  EXPECT_EQ(freed, 101);
  EXPECT_EQ(HeightByte(8, 7), 3);
  EXPECT_EQ(SpriteRect[RAMP_SPRITE_SLOT + 1].v, 50);  // the copies keep the picture's rows
}

TEST(KS_EDITION_NAME(RisingLand), AStartDelayHoldsTheEventBack) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(14, 16) + State(15, 4))) << f.Error();
  GameObject* land = SpawnKind(KIND_RISING_LAND);
  ObjectView<RisingLand>(land)->frames = -30;
  f.RunFrames(29);
  EXPECT_EQ(land->step, 0);
  EXPECT_EQ(gState.fieldDis, 0);
  f.RunFrames(1);
  EXPECT_EQ(land->step, 1);
  EXPECT_EQ(gState.fieldDis, 1);
  EXPECT_EQ(battleEventBusy, 1);
  EXPECT_EQ(CountKind(KIND_SEA_SURFACE), 1);
}

// The whole event: riders hidden while the land slides and shown again
// with their markers gone, both ramps built, the camera handed back.
TEST(KS_EDITION_NAME(RisingLand), TheLandSlidesInAndBothRampsRise) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(14, 16) + State(15, 4))) << f.Error();
  GameObject* riders[2];
  for (GameObject*& r : riders) {
    r = SpawnKind(KIND_SPRITE_OBJECT, 2000, 0, 3300);
    ObjectView<LinkedEffect>(SpawnKind(KIND_EVENT_MARKER))->link = r;
  }
  GameObject* land = SpawnKind(KIND_RISING_LAND);
  gState.mapEventBytes[MAP_EVENT_ACTION_CHECK] = 1;
  int slid = 0;
  bool hiddenWhileSliding = false;
  for (int frame = 1; frame <= 2000 && land->kind == KIND_RISING_LAND; ++frame) {
    f.RunFrames(1);
    if (land->step == 2) hiddenWhileSliding = Drawn(riders[0])->hidden && Drawn(riders[1])->hidden;
    if (!slid && land->step >= 3) {
      slid = frame;
      EXPECT_EQ(CountKind(KIND_EVENT_MARKER), 0);
      EXPECT_EQ(Drawn(riders[0])->hidden, 0);
      EXPECT_EQ(Drawn(riders[1])->hidden, 0);
      EXPECT_EQ(ObjectView<RisingLand>(land)->shift, 0);
    }
  }
  EXPECT_TRUE(hiddenWhileSliding);
  EXPECT_GT(slid, 400);
  ASSERT_NE(land->kind, KIND_RISING_LAND) << "the event ends";
  for (int column : {7, 14}) EXPECT_EQ(TopY(8, column), -48) << column;
  EXPECT_EQ(gState.fieldDis, 0);
  EXPECT_EQ(gState.followActor, nullptr);
  EXPECT_EQ(gState.mapEventBytes[MAP_EVENT_ACTION_CHECK], 0);
  EXPECT_EQ(CountKind(KIND_SEA_SURFACE), 0);
  EXPECT_EQ(CountKind(KIND_RAMP_RISE), 0);
  EXPECT_EQ(gState.sceneLookAt[0], 3584);
  EXPECT_EQ(gState.sceneLookAt[2], 2816);
}

// Without markers only the terrain slides: nothing is hidden.
TEST(KS_EDITION_NAME(RisingLand), WithoutMarkersNothingIsHidden) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(14, 16) + State(15, 4))) << f.Error();
  GameObject* bystander = SpawnKind(KIND_SPRITE_OBJECT, 2000, 0, 3300);
  GameObject* land = SpawnKind(KIND_RISING_LAND);
  f.RunFrames(40);
  EXPECT_EQ(land->step, 2);
  EXPECT_EQ(Drawn(bystander)->hidden, 0);
}

// The sea: 80 squares and its two draw modes into entry 2 each frame.
TEST(KS_EDITION_NAME(RisingLand), TheSeaDrawsItsEightySquaresBehindTheTerrain) {
  BattleFixture f;
  ASSERT_TRUE(f.Load(FlatMap(4, 4) + State(15, 4) + "camera 384 0 0 1000 0 0 0\n")) << f.Error();
  SetUpDisplayHalves();
  SwitchDisplayBuffer();
  MapTileAt(1, 1)->faceSprites[2] = HIDDEN_FACE_TEXTURE;
  GameObject* sea = SpawnKind(KIND_SEA_SURFACE);
  gPrimCount = 0;
  RunSeaSurface(sea);
  EXPECT_EQ(MapTileAt(1, 1)->faceSprites[2], 0) << "hidden while the land slides";
  EXPECT_EQ(gPrimCount, 80);
  gPrimBuffer = nullptr;
}

}  // namespace
}  // namespace KS_EDITION_NS
