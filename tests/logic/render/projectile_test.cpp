// Projectile flight, the arc solver and the tile line that sizes it, and
// the facing selector, on small battle fixtures.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/edition.h"
#include "host/gte/gte.h"
#include "host/start/pad.h"
#include "logic/battle/battle_entry.h"
#include "logic/core/battle_units.h"
#include "logic/core/display_buffers.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/arc_line.h"
#include "logic/render/facing_selector.h"
#include "logic/render/map_camera.h"
#include "logic/render/projectile.h"
#include "logic/render/sprite_projection.h"
#include "logic/stage/scene_helpers.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

int gTrailRuns;
void CountTrail(GameObject* o) {
  ++gTrailRuns;
  o->kind = 0;
}

TEST(KS_EDITION_NAME(Projectile), ArcSolverGivesFramesStepAndSpeed) {
  struct Case {
    s32 s, y0, e, y1, g, m;
    s32 frames, step, speed;
  } cases[] = {
      {0, 0, 196608, 0, 3000, 49152, 10, 19456, 16384},
      {0, 0, 0, 0, 3000, 0, 1, 0, 0},             // a level shot of no length still lands
      {196608, 0, 0, 0, 3000, 49152, 10, -19456, 16384},  // the other way
      {0, 0, 65536, 0, 0, 16384, 0, 0, 0},        // no gravity: no division by zero
  };
  for (const Case& c : cases) {
    const ProjectileArc a = SolveProjectileArc(c.s, c.y0, c.e, c.y1, c.g, c.m);
    EXPECT_GE(a.frames, 1);
    if (c.frames == 0) continue;
    EXPECT_EQ(a.frames, c.frames) << c.e;
    EXPECT_EQ(a.step, c.step) << c.e;
    EXPECT_EQ(a.verticalSpeed, c.speed) << c.e;
  }
}

TEST(KS_EDITION_NAME(Projectile), TileLineMeasuresRiseAndDistance) {
  BattleFixture f;
  // Row 0 level; row 1 with a 2-step wall; row 2 falling; row 3 a pit start.
  ASSERT_TRUE(f.Load("0 0 0 0\n"
                     "0 0^2 0 0\n"
                     "0^3 0^1 0 0\n"
                     "0^-2 0 0^-1 0\n"))
      << f.Error();
  struct Case {
    int c0, r0, c1, r1;
    s32 measure;
  } cases[] = {
      {0, 0, 3, 0, 3 << 14},                // equal heights three apart
      {0, 1, 3, 1, (2 << 15) + (3 << 14)},  // over the wall
      {0, 2, 3, 2, 3 << 14},                // downhill: the start is the highest
      {0, 3, 2, 3, (2 << 15) + (2 << 14)},  // from a pit: the rise to level ground
      {0, 0, 0, 3, (3 << 15) + (3 << 14)},  // down a column past the 3-step tile
      {0, 0, 2, 2, (2 << 15) + (4 << 14)},  // a diagonal over the wall
      {0, 0, 3, 1, (2 << 15) + (4 << 14)},  // off any line: ends after three steps
  };
  for (const Case& c : cases)
    EXPECT_EQ(MeasureTileLine(c.c0, c.r0, c.c1, c.r1), c.measure) << c.c0 << "," << c.r0 << "->" << c.c1 << "," << c.r1;
}

class KS_EDITION_NAME(ProjectileFlightTest) : public ::testing::Test {
 protected:
  // Runs the projectile to its end; the frames it took (-1: never).
  void SetUp() override { SetUpCaptureCamera(100); }
  int Fly(GameObject* p, int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      StartCaptureFrame();
      f.RunFrames(1);
      if (p->kind == 0) return n;
      peakDistance = std::max<int>(peakDistance, MapCamera.camZoom.vz);
      lookX.push_back(MapCamera.camPos.vx);
    }
    return -1;
  }
  BattleFixture f;
  int peakDistance = 0;
  std::vector<int> lookX;
};

TEST_F(KS_EDITION_NAME(ProjectileFlightTest), ArrowFliesToTheUnitAndLands) {
  ASSERT_TRUE(f.Load("0 0 0 0 0\n0@1 0 0^1 0 0@2\n"
                     "unit 1 unitType=63\n"))
      << f.Error();
  actionTargetRow = 1;
  actionTargetColumn = 4;
  effectDone = 0;
  ObjectKindTable[764] = CountTrail;  // the trail's own kind is another effect's
  gState.unitSignal = 0;
  MapCamera.camRot = {300, 0, 0, 0};
  GameObject* p = SpawnAt(f.Unit(1)->spriteObject, KIND_PROJECTILE_AT_UNIT);
  StartCaptureFrame();
  f.RunFrames(1);
  const Projectile* view = ObjectView<Projectile>(p);
  const SpriteObject* sprite = ObjectView<SpriteObject>(view->sprite);
  EXPECT_EQ(sprite->spriteId, 91);
  EXPECT_EQ(sprite->shape, 4);
  EXPECT_EQ(view->yawOffset, 0);
  EXPECT_EQ(ProjectileFlight.stepZ, 0);
  EXPECT_GT(ProjectileFlight.stepX, 0);
  EXPECT_EQ(view->halfDistance, 512);
  const int frames = ProjectileFlight.frames;
  GameObject* drawn = view->sprite;
  EXPECT_EQ(Fly(p), frames - 1);
  EXPECT_EQ(drawn->kind, 0);
  EXPECT_EQ(effectDone, 1u);
  EXPECT_EQ(gState.unitSignal, 1u);
  EXPECT_EQ(MapCamera.camZoom.vz, 250);
  EXPECT_EQ(MapCamera.camRot.vx, 384);
  // The camera rode along: the look-at point moved with the arrow and the
  // distance rose toward mid-flight.
  EXPECT_LT(lookX.back(), lookX.front());
  EXPECT_GT(peakDistance, 250 + 200);
  EXPECT_EQ(gTrailRuns, frames - 1);
}

TEST_F(KS_EDITION_NAME(ProjectileFlightTest), ShotAlongTheColumnTurnsThePicture) {
  ASSERT_TRUE(f.Load("0@1 0\n0 0\n0 0\n0 0\n")) << f.Error();
  actionTargetRow = 3;
  actionTargetColumn = 0;  // a tile without a unit: its centre is the target
  GameObject* p = SpawnAt(f.Unit(1)->spriteObject, KIND_PROJECTILE_AT_TILE);
  StartCaptureFrame();
  f.RunFrames(1);
  const Projectile* view = ObjectView<Projectile>(p);
  EXPECT_EQ(view->yawOffset, 1024);
  EXPECT_EQ(view->rollOffset, 2048);
  EXPECT_EQ(ProjectileFlight.stepX, 0);
  EXPECT_GT(ProjectileFlight.stepZ, 0);
  EXPECT_EQ(ObjectView<SpriteObject>(view->sprite)->spriteId, 212);
  EXPECT_EQ(ObjectView<SpriteObject>(view->sprite)->shape, 7);
  GameObject* drawn = view->sprite;
  ASSERT_GT(Fly(p), 0);
  EXPECT_EQ(drawn->z, 3 * 256 + 128);
}

TEST(KS_EDITION_NAME(Projectile), PictureShapeTurnsWithTheAngles) {
  BuildProjectileShape(0, 0, 0);
  const SpriteShape& s = *SpriteShapes[7];
  EXPECT_EQ(s.corners[0].vx, -15);
  EXPECT_EQ(s.corners[0].vy, -6);
  EXPECT_EQ(s.corners[3].vx, 15);
  EXPECT_EQ(s.corners[3].vy, 6);
  BuildProjectileShape(0, 0, 1024);  // a quarter turn of roll stands it up
  EXPECT_EQ(std::abs(s.corners[0].vx), 6);
  EXPECT_EQ(std::abs(s.corners[0].vy), 15);
}

class KS_EDITION_NAME(ProjectileFacingSelector) : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.Load("0 0 0\n0 0@1 0\n0 0 0\nunit 1 facing=2048\n")) << f.Error();
    SetUpCaptureCamera(100);
    selector = SpawnObject();
    selector->kind = KIND_FACING_SELECTOR;
    ObjectView<FacingSelector>(selector)->unit = f.Unit(1);
    actionDone = 0;
  }
  int Frame(u32 pressed) {
    gPadPressed = pressed;
    StartCaptureFrame();
    f.RunFrames(1);
    return static_cast<int>(gState.unitSignal);
  }
  BattleFixture f;
  GameObject* selector = nullptr;
};

TEST_F(KS_EDITION_NAME(ProjectileFacingSelector), DirectionsTurnWithTheCameraQuadrant) {
  struct Case {
    int yaw;
    u32 pad;
    int facing;
  } cases[] = {
      {512, PAD_UP, 0},        {512, PAD_RIGHT, 1024},   {512, PAD_LEFT, 3072},
      {1536, PAD_UP, 3072},    {1536, PAD_RIGHT, 0},     {1536, PAD_DOWN, 1024},
      {2560, PAD_UP, 2048},    {3584, PAD_LEFT, 0},      {3584, PAD_UP | PAD_LEFT, 0},  // later wins
  };
  EXPECT_EQ(Frame(0), 2048);  // the unit's own facing first
  EXPECT_EQ(CaptureOt(gPrimBuffer->ot).size(), 4u);
  for (const Case& c : cases) {
    MapCamera.camRot.vy = static_cast<s16>(c.yaw);
    EXPECT_EQ(Frame(c.pad), c.facing) << c.yaw << " " << c.pad;
  }
  EXPECT_EQ(selector->kind, KIND_FACING_SELECTOR);
  EXPECT_EQ(actionDone, 0);
}

TEST_F(KS_EDITION_NAME(ProjectileFacingSelector), CrossCancelsWithThePressedFacingCircleConfirms) {
  MapCamera.camRot.vy = 512;
  EXPECT_EQ(Frame(PAD_CROSS | PAD_RIGHT), 1024);
  EXPECT_EQ(actionDone, 2);
  EXPECT_EQ(selector->kind, 0);
  EXPECT_TRUE(CaptureOt(gPrimBuffer->ot).empty());

  SetUp();
  Frame(PAD_DOWN);
  EXPECT_EQ(Frame(PAD_CIRCLE), 2048);
  EXPECT_EQ(actionDone, 1);
  EXPECT_EQ(selector->kind, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
