// The services the combat rules and effects take from their neighbours:
// tile heights, the placement helpers, the stashes, and the handshakes that
// the camera and pop-up objects must always finish.
#include <gtest/gtest.h>

#include "logic/core/game_object.h"
#include "logic/core/stash_values.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/battle_camera.h"
#include "logic/render/map_camera.h"
#include "logic/render/tile_height.h"
#include "logic/stage/scene_helpers.h"
#include "logic/text/unit_popup.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

TEST(KS_EDITION_NAME(BattleFixtureNeighbours), TileHeightIsZeroOutsideTheBounds) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0^-2 0^3\n0^1 0^126\n")) << f.Error();
  struct Case {
    int row, column, height;
  } cases[] = {{0, 0, -256}, {0, 1, 384}, {1, 1, 126 * 128},
               // one outside the bounds on each side (the frame holds 127)
               {-1, 0, 0}, {2, 0, 0}, {0, -1, 0}, {0, 2, 0},
               // signed tile bytes: 255 is row -1
               {255, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(TileHeightAt(c.row, c.column), c.height) << c.row << "," << c.column;
}

TEST(KS_EDITION_NAME(BattleFixtureNeighbours), VectorFromAngles) {
  struct Case {
    int length, elevation, heading;
    s16 x, y, z;
  } cases[] = {
      {300, 1024, 0, 0, 300, 0},       // straight up
      {300, 0, 0, 300, 0, 0},          // level, heading 0
      {300, 0, 1024, 0, 0, 300},       // level, a quarter turn
      {-300, 0, 0, -300, 0, 0},        // negative lengths go the other way
      {300, 4096 + 1024, 0, 0, 300, 0},  // angles wrap
      {100, 512, 512, 49, 70, 49},     // 45 degrees each: shifts round down
  };
  for (const Case& c : cases) {
    SVECTOR v{1, 2, 3, 4};
    EXPECT_EQ(VectorFromAngles(&v, c.length, c.elevation, c.heading), &v);
    EXPECT_EQ(v.vx, c.x) << c.length << " " << c.elevation << " " << c.heading;
    EXPECT_EQ(v.vy, c.y) << c.length << " " << c.elevation << " " << c.heading;
    EXPECT_EQ(v.vz, c.z) << c.length << " " << c.elevation << " " << c.heading;
    EXPECT_EQ(v.pad, 0);
  }
}

TEST(KS_EDITION_NAME(BattleFixtureNeighbours), SpawnAtAndSnapToUnit) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0 0^2@7\n")) << f.Error();
  GameObject* unit = f.Unit(7)->spriteObject;

  GameObject* effect = SpawnObject();
  effect->kind = 300;
  effect->x = 1 << 8;  // tile (0, 1), off the unit's exact point
  effect->z = 5;
  EXPECT_EQ(SnapToUnit(effect), unit);
  EXPECT_EQ(effect->x, unit->x);
  EXPECT_EQ(effect->y, 256);
  EXPECT_EQ(effect->z, unit->z);

  GameObject* child = SpawnAt(effect, 301);
  EXPECT_EQ(child->kind, 301);
  EXPECT_EQ(child->x, unit->x);
  EXPECT_EQ(child->y, 256);
  EXPECT_EQ(child->z, unit->z);

  // No unit on the tile: the object stays, the caller gets the dummy.
  GameObject* lone = SpawnObject();
  lone->kind = 300;
  lone->x = 10;
  lone->y = 20;
  lone->z = 30;
  EXPECT_TRUE(IsDummyObject(SnapToUnit(lone)));
  EXPECT_EQ(lone->x, 10);
  EXPECT_EQ(lone->y, 20);
  EXPECT_EQ(lone->z, 30);

  // A full pool: the dummy, filled all the same.
  for (GameObject* o = SpawnObject(); !IsDummyObject(o); o = SpawnObject()) o->kind = 1;
  GameObject* extra = SpawnAt(effect, 302);
  EXPECT_TRUE(IsDummyObject(extra));
  EXPECT_EQ(extra->kind, 302);
  EXPECT_EQ(extra->x, unit->x);
}

TEST(KS_EDITION_NAME(BattleFixtureNeighbours), StashesGiveBackWhatTheyKept) {
  s16 a = -120, b = 7;
  u16 c = 65000, e = 3;
  StashOneValue(&a, 0);
  StashTwoValues(&b, &a, 0);
  StashThreeValues(&c, &a, &e, 0);
  StashTwoValuesB(&a, &b, 0);
  s16 one = 0, two0 = 0, two1 = 0, three1 = 0, b0 = 0, b1 = 0;
  u16 three0 = 0, three2 = 0;
  StashOneValue(&one, 1);
  StashTwoValues(&two0, &two1, 1);
  StashThreeValues(&three0, &three1, &three2, 2);
  StashTwoValuesB(&b0, &b1, 1);
  EXPECT_EQ(one, -120);
  EXPECT_EQ(two0, 7);
  EXPECT_EQ(two1, -120);
  EXPECT_EQ(three0, 65000);
  EXPECT_EQ(three1, -120);
  EXPECT_EQ(three2, 3);
  EXPECT_EQ(b0, -120);
  EXPECT_EQ(b1, 7);
  EXPECT_EQ(gStashOne, -120);  // the pop-up reads the places directly
}

// Whatever the camera and pop-up objects do, an action waiting on them must
// get its answer and the objects must end.
TEST(KS_EDITION_NAME(BattleFixtureNeighbours), CameraAndPopupObjectsFinishTheirHandshakes) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0@1\n")) << f.Error();
  GameObject* unit = f.Unit(1)->spriteObject;

  cameraCue = 0;
  GameObject* move = SpawnAt(unit, KIND_CAMERA_MOVE);
  ObjectView<CameraObject>(move)->target = unit;
  f.RunFrames(35);
  EXPECT_EQ(cameraCue, 1);
  EXPECT_EQ(move->kind, KIND_CAMERA_MOVE);
  cameraCue = 99;
  f.RunFrames(21);
  EXPECT_EQ(cameraCue, 100);
  EXPECT_EQ(move->kind, 0);

  cameraCue = 1;
  GameObject* look = SpawnAt(unit, KIND_CAMERA_LOOK_AT_UNIT);
  ObjectView<CameraObject>(look)->target = unit;
  f.RunFrames(45);
  effectDone = 1;  // the unit's celebration has ended
  f.RunFrames(27);
  EXPECT_EQ(cameraCue, 100);
  EXPECT_EQ(look->kind, 0);

  for (u16 kind : {KIND_CAMERA_SHAKE, KIND_CAMERA_FOCUS, KIND_UNIT_POPUP, KIND_UNIT_POPUP_SECOND}) {
    GameObject* o = SpawnAt(unit, kind);
    f.RunFrames(40);
    EXPECT_EQ(o->kind, 0) << kind;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
