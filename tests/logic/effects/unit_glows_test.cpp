// The unit glows and the dissolve on a small fixture: their lengths, the
// unit shown or left hidden at their ends, the grey levels of their copies
// and the unit shape that only the dissolve's own copy sees.
#include "logic/effects/unit_glows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "logic/core/game_state.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_drawers.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/battlefixture/battle_fixture.h"

#define UnitGlows KS_EDITION_NAME(UnitGlows)

namespace KS_EDITION_NS {
namespace {

class UnitGlows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.Load("0 0@1 0\n0@2 0 0\n")) << f.Error();
    winOriginX = winOriginZ = 0;
    viewColumns = static_cast<s16>(f.Columns());
    viewRows = static_cast<s16>(f.Rows());
    SetUpCaptureCamera(300);
    effectDone = 0;
  }
  GameObject* Spawn(u16 kind, int row, int column, s16 speed = 0) {
    GameObject* o = SpawnObject();
    UnitGlow* g = ObjectView<UnitGlow>(o);
    g->kind = kind;
    g->x = static_cast<s16>(column << 8);
    g->z = static_cast<s16>(row << 8);
    g->speed = speed;
    return o;
  }
  void Frame() {
    StartCaptureFrame();
    f.RunFrames(1);
  }
  // Frames until `o` stops being of its kind, with the grey level of the
  // first quad each frame linked (-1 when none).
  int RunToEnd(GameObject* o, std::vector<int>* greys = nullptr, int limit = 300) {
    const u16 kind = o->kind;
    for (int frame = 1; frame <= limit; ++frame) {
      Frame();
      if (greys) greys->push_back(gPrimCount > 0 ? gPrimBuffer->prims[0].r0 : -1);
      if (o->kind != kind) return frame;
    }
    return -1;
  }
  u8 Hidden(int id) { return Drawn(f.Unit(id)->spriteObject)->hidden; }
  // The screen width and height of one billboard of `sprite` now.
  std::pair<int, int> BillboardSize(GameObject* sprite) {
    StartCaptureFrame();
    GameObject* copy = CopyForDraw(sprite);
    DrawBillboard(gPrimBuffer->ot, copy, 0);
    FreeCopy(copy);
    EXPECT_EQ(gPrimCount, 1);
    const POLY_FT4& q = gPrimBuffer->prims[0];
    return {q.x1 - q.x0, q.y2 - q.y0};
  }
  BattleFixture f;
};

TEST_F(UnitGlows, DissolveLengthsAndEnds) {
  struct Case {
    s16 speed;
    bool appear;
    bool linked;  // unit 2 handed over while the effect stands on unit 1's tile
    int frames;
    u8 hidden;
  } cases[] = {
      {0, false, false, 16, 1},    {192, false, false, 16, 1}, {256, false, false, 12, 1},
      {3072, false, false, 1, 1},  {9000, false, false, 1, 1}, {-40, false, false, 16, 1},
      {0, true, false, 16, 0},     {3072, true, false, 1, 0},  {0, false, true, 16, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    GameObject* o = Spawn(KIND_UNIT_DISSOLVE, 0, 1, c.speed);
    UnitGlow* g = ObjectView<UnitGlow>(o);
    if (c.appear) g->mode = DISSOLVE_APPEAR;
    if (c.linked) g->link = f.Unit(2)->spriteObject;
    const int worked = c.linked ? 2 : 1;
    int frames = 0;
    while (o->kind == KIND_UNIT_DISSOLVE && frames < 100) {
      Frame();
      ++frames;
      if (o->kind) EXPECT_EQ(Hidden(worked), 1) << c.speed << " hidden while it runs";
      EXPECT_EQ(Hidden(3 - worked), 0) << c.speed;
    }
    EXPECT_EQ(frames, c.frames) << c.speed << (c.appear ? " appear" : " vanish");
    EXPECT_EQ(Hidden(worked), c.hidden) << c.speed;
  }
}

// With no unit on their tile and no link, each ends on its first frame,
// drawing nothing, hiding nothing and leaving the handshake alone.
TEST_F(UnitGlows, NothingOnTheTileEndsAtOnce) {
  for (u16 kind : {KIND_UNIT_DISSOLVE, KIND_UNIT_GLOW_RISE, KIND_UNIT_GLOW_FADE, KIND_UNIT_PATTERN_GLOW}) {
    SetUp();
    GameObject* o = Spawn(kind, 1, 2);
    Frame();
    EXPECT_EQ(o->kind, 0) << kind;
    EXPECT_EQ(gPrimCount, 0) << kind;
    EXPECT_EQ(Hidden(1) + Hidden(2), 0) << kind;
    EXPECT_EQ(effectDone, 0u) << kind;
  }
}

TEST_F(UnitGlows, OnlyTheDissolvesCopySeesTheReshapedUnit) {
  GameObject* unit1 = f.Unit(1)->spriteObject;
  GameObject* unit2 = f.Unit(2)->spriteObject;
  const auto [width, height] = BillboardSize(unit2);
  ASSERT_GT(width, 0);
  const SpriteShape before = UnitShape();
  // Speed 1024: frames at phases 0 (as drawn), 1024 (twice as wide, flat),
  // 2048 (as drawn again).
  GameObject* o = Spawn(KIND_UNIT_DISSOLVE, 0, 1, 1024);
  const std::pair<int, int> expected[] = {{width, height}, {2 * width, 0}, {width, height}};
  for (const auto& e : expected) {
    Frame();
    ASSERT_EQ(gPrimCount, 1);
    const POLY_FT4& q = gPrimBuffer->prims[0];
    EXPECT_NEAR(q.x1 - q.x0, e.first, 1);
    EXPECT_NEAR(q.y2 - q.y0, e.second, 1);
    EXPECT_EQ(std::memcmp(&UnitShape(), &before, sizeof before), 0) << "the shape is put back after the draw";
    EXPECT_EQ(BillboardSize(unit2), std::make_pair(width, height)) << "a unit drawn after it";
  }
  EXPECT_EQ(o->kind, 0);
  EXPECT_EQ(Drawn(unit1)->hidden, 1);
}

// The billboard picks shape 0 for frame 5, shape 1 (56 wide) for frame 25
// and shape 2 (84 wide) for frame 50; the dissolve squashes and stretches
// whichever one the unit's frame is drawn with.
TEST_F(UnitGlows, TheDissolveReshapesTheShapeOfTheUnitsFrame) {
  struct UnitFrame {
    s16 id;
    int width;  // in 42nds of frame 5's width
  } frames[] = {{5, 42}, {25, 56}, {50, 84}};
  struct Phase {
    const char* what;
    bool appear;
    int frames;  // at speed 1024
    int widthTimes, heightTimes;  // the drawn copy in halves of the unit's own size
  } phases[] = {
      {"p 1024: twice as wide, flat", false, 2, 4, 0},
      {"p 2048: as drawn", false, 3, 2, 2},
      {"p 3072: no width, four times as tall", true, 1, 0, 8},
  };
  GameObject* unit = f.Unit(1)->spriteObject;
  Drawn(unit)->spriteId = 5;
  const int baseWidth = BillboardSize(unit).first;
  ASSERT_GT(baseWidth, 0);
  for (const UnitFrame& fr : frames) {
    for (const Phase& ph : phases) {
      SCOPED_TRACE(std::to_string(fr.id) + ", " + ph.what);
      SetUp();
      unit = f.Unit(1)->spriteObject;
      Drawn(unit)->spriteId = fr.id;
      const auto [width, height] = BillboardSize(unit);
      EXPECT_NEAR(width, baseWidth * fr.width / 42, 1) << "the shape of the frame";
      GameObject* o = Spawn(KIND_UNIT_DISSOLVE, 0, 1, 1024);
      if (ph.appear) ObjectView<UnitGlow>(o)->mode = DISSOLVE_APPEAR;
      for (int i = 0; i < ph.frames; ++i) Frame();
      ASSERT_EQ(gPrimCount, 1);
      const POLY_FT4& q = gPrimBuffer->prims[0];
      EXPECT_NEAR(q.x1 - q.x0, width * ph.widthTimes / 2, 1);
      EXPECT_NEAR(q.y2 - q.y0, height * ph.heightTimes / 2, 2);
      EXPECT_EQ(BillboardSize(unit), std::make_pair(width, height)) << "the shapes are put back";
    }
  }
}

// Each copy a glow draws has the width of the shape its drawer takes: the
// billboard copies the shape of the unit's frame (0 for frame 5, 1 for 25,
// 2 for 50); the pattern glow's patterned copy is a sprite of shape 1 for
// frames 21..30 and of shape 0 for every other frame, wide ones too.
TEST_F(UnitGlows, EachCopyTakesTheShapeOfItsDrawer) {
  struct Case {
    u16 kind;
    s16 frame;
    std::vector<int> widths;  // each quad of the second frame, in 42nds of shape 0's width
  } cases[] = {
      {KIND_UNIT_GLOW_RISE, 5, {42, 42}},  {KIND_UNIT_GLOW_RISE, 25, {56, 56}},  {KIND_UNIT_GLOW_RISE, 50, {84, 84}},
      {KIND_UNIT_GLOW_FADE, 5, {42}},      {KIND_UNIT_GLOW_FADE, 25, {56}},      {KIND_UNIT_GLOW_FADE, 50, {84}},
      {KIND_UNIT_PATTERN_GLOW, 5, {42, 42}}, {KIND_UNIT_PATTERN_GLOW, 25, {56, 56}},
      {KIND_UNIT_PATTERN_GLOW, 50, {42, 84}},
  };
  GameObject* unit = f.Unit(1)->spriteObject;
  Drawn(unit)->spriteId = 5;
  const int baseWidth = BillboardSize(unit).first;
  ASSERT_GT(baseWidth, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " on frame " + std::to_string(c.frame));
    SetUp();
    unit = f.Unit(1)->spriteObject;
    Drawn(unit)->spriteId = c.frame;
    GameObject* o = Spawn(c.kind, 0, 1, 32);
    ObjectView<UnitGlow>(o)->link = unit;  // the pattern glow takes its unit from the spawner
    Frame();
    Frame();
    ASSERT_EQ(gPrimCount, static_cast<int>(c.widths.size()));
    for (std::size_t i = 0; i < c.widths.size(); ++i) {
      const POLY_FT4& q = gPrimBuffer->prims[i];
      EXPECT_NEAR(q.x1 - q.x0, baseWidth * c.widths[i] / 42, 1) << "quad " << i;
    }
  }
}

TEST_F(UnitGlows, GlowRiseAndFadeGreyTheirCopies) {
  struct Case {
    u16 kind;
    s16 speed;
    std::vector<int> greys;  // the first copy's grey level, frame by frame
    u8 hidden;
  } cases[] = {
      {KIND_UNIT_GLOW_RISE, 64, {0, 64, 128}, 0},
      {KIND_UNIT_GLOW_FADE, 64, {128, 64, 0}, 1},
      {KIND_UNIT_GLOW_RISE, 100, {0, 100}, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    GameObject* o = Spawn(c.kind, 0, 1, c.speed);
    std::vector<int> greys;
    EXPECT_EQ(RunToEnd(o, &greys), static_cast<int>(c.greys.size())) << c.kind;
    EXPECT_EQ(greys, c.greys) << c.kind;
    EXPECT_EQ(Hidden(1), c.hidden) << c.kind;
  }
  // The default speed 4: 33 frames from 0 to 128 and back.
  for (u16 kind : {KIND_UNIT_GLOW_RISE, KIND_UNIT_GLOW_FADE}) {
    SetUp();
    EXPECT_EQ(RunToEnd(Spawn(kind, 0, 1)), 33) << kind;
  }
}

TEST_F(UnitGlows, TheRiseDrawsAGlowAndAShadowTheFadeOnlyAGlow) {
  for (u16 kind : {KIND_UNIT_GLOW_RISE, KIND_UNIT_GLOW_FADE}) {
    SetUp();
    Spawn(kind, 0, 1, 32);
    Frame();
    Frame();
    const auto quads = CaptureOt(gPrimBuffer->ot);
    ASSERT_EQ(quads.size(), kind == KIND_UNIT_GLOW_RISE ? 2u : 1u) << kind;
    for (const LinkedQuad& q : quads) {
      EXPECT_EQ(q.quad->code, CODE_TEXTURED_QUAD_SEMI) << kind;
      EXPECT_EQ(q.quad->r0, kind == KIND_UNIT_GLOW_RISE ? 32 : 96) << kind;
    }
  }
}

TEST_F(UnitGlows, PatternGlowFadesInHoldsAndFadesOut) {
  GameObject* unit = f.Unit(1)->spriteObject;
  GameObject* o = Spawn(KIND_UNIT_PATTERN_GLOW, 1, 2);  // placed by its link alone
  ObjectView<UnitGlow>(o)->link = unit;
  ObjectView<UnitGlow>(o)->palette = 4;
  int frames = 0, top = 0;
  while (o->kind == KIND_UNIT_PATTERN_GLOW && frames < 400) {
    Frame();
    ++frames;
    EXPECT_EQ(Drawn(unit)->hidden, o->kind ? 1 : 0) << frames;
    if (o->kind) {
      EXPECT_EQ(o->x, unit->x) << "it follows its unit";
      top = std::max<int>(top, ObjectView<UnitGlow>(o)->level);
    }
  }
  // Up by 4 past 64 (17 frames), held 88, down by 4 below 0 (18).
  EXPECT_EQ(frames, 17 + 88 + 18);
  EXPECT_EQ(top, 68);
  EXPECT_EQ(Drawn(unit)->hidden, 0);
}

TEST_F(UnitGlows, TheFirstOfTwoPatternGlowsToEndShowsTheUnit) {
  GameObject* unit = f.Unit(1)->spriteObject;
  GameObject* first = Spawn(KIND_UNIT_PATTERN_GLOW, 0, 1);
  ObjectView<UnitGlow>(first)->link = unit;
  for (int i = 0; i < 10; ++i) Frame();
  GameObject* second = Spawn(KIND_UNIT_PATTERN_GLOW, 0, 1);
  ObjectView<UnitGlow>(second)->link = unit;
  while (first->kind == KIND_UNIT_PATTERN_GLOW) Frame();
  EXPECT_EQ(second->kind, KIND_UNIT_PATTERN_GLOW);
  EXPECT_EQ(Drawn(unit)->hidden, 0);
  Frame();
  EXPECT_GE(gPrimCount, 2) << "the second still draws its copies";
}

}  // namespace
}  // namespace KS_EDITION_NS
