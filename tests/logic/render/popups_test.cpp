// Number and word pop-ups over a unit, the unit jump and the display-area
// tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/start/pad.h"
#include "logic/core/display_buffers.h"
#include "logic/render/map_camera.h"
#include "logic/render/popups.h"
#include "logic/render/unit_jump.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// A 3 x 3 map with unit 1 on the raised centre tile, seen by a camera that puts the origin at
// depth 100.
class KS_EDITION_NAME(PopupsOverUnits) : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.Load("0 0 0\n0 0^1@1 0\n0 0 0\n")) << f.Error();
    SetUpCaptureCamera(100);
  }
  BattleFixture f;
};

TEST_F(KS_EDITION_NAME(PopupsOverUnits), NumbersSplitIntoTouchingDigitsCentredOverTheUnit) {
  struct Case {
    int value;
    std::vector<int> sprites;  // ones first
  } cases[] = {
      {7, {37}}, {45, {35, 34}}, {100, {30, 30, 31}}, {999, {39, 39, 39}},
      {1234, {39, 39, 39}},  // no pictures past three digits: 999
      {-5, {30}},
  };
  for (const Case& c : cases) {
    // Called again for each case so the map, the pool and the camera start fresh.
    SetUp();
    const GameObject* unit = f.Unit(1)->spriteObject;
    // This yaw must be set before the popup's first frame, since it fixes the direction the digits
    // step in.
    MapCamera.camRot.vy = 512;  // quadrant 0: digits step along (+x, +z)
    GameObject* o = SpawnObject();
    o->kind = KIND_NUMBER_POPUP;
    o->x = unit->x;
    o->z = unit->z;
    ObjectView<Popup>(o)->value = static_cast<s16>(c.value);
    f.RunFrames(1);  // first frame: the split, nothing drawn
    // Clears the table just before the drawing frame, so the capture holds only this frame's
    // digits.
    StartCaptureFrame();
    f.RunFrames(1);
    const Popup* p = ObjectView<Popup>(o);
    const s16 digit[3] = {p->ones, p->tens, p->hundreds};
    std::vector<int> sprites;
    for (int k = 0; k < p->digits; ++k) sprites.push_back(30 + digit[k]);
    EXPECT_EQ(sprites, c.sprites) << c.value;
    // One quad per digit.
    EXPECT_EQ(CaptureOt(gPrimBuffer->ot).size(), c.sprites.size()) << c.value;
    // The last quad drawn (the highest digit) lies (n - 1) W from the
    // unit's centre on the far side; one digit sits on the centre.
    const SpriteDrawFields* d = ObjectView<SpriteDrawFields>(p->record);
    // 40 * 2048 >> 12 = 20; with three digits, the last one lies 40 units back on both x and z.
    const int w = (40 * 2048) >> 12;  // half size on the first drawn frame
    const int n = p->digits;
    EXPECT_EQ(d->x, unit->x - (n - 1) * w) << c.value;
    EXPECT_EQ(d->z, unit->z - (n - 1) * w) << c.value;
    EXPECT_EQ(d->y, unit->y + 224 + (2048 - 2048) / 16);
    // The popup leaves colour 0, which the drawer turns into palette 3.
    EXPECT_EQ(d->palette, 3);  // colour 0 means 3
  }
}

TEST_F(KS_EDITION_NAME(PopupsOverUnits), GrowHoldAndEndTimings) {
  struct Case {
    u16 kind;
    int value;
    int frames;  // first frame, growth, hold
  } cases[] = {
      {KIND_NUMBER_POPUP, 45, 1 + 9 + 31},
      {KIND_WORD_POPUP, 0, 1 + 9 + 30},
      {KIND_WORD_POPUP, 2, 1 + 9 + 20},
  };
  for (const Case& c : cases) {
    SetUp();
    const int before = CountFreeObjects();
    GameObject* o = SpawnObject();
    o->kind = c.kind;
    o->x = f.Unit(1)->spriteObject->x;
    o->z = f.Unit(1)->spriteObject->z;
    ObjectView<Popup>(o)->value = static_cast<s16>(c.value);
    int frames = 0;
    // The 200-frame cap ends the loop if the popup never frees itself.
    while (o->kind != 0 && frames < 200) {
      StartCaptureFrame();
      f.RunFrames(1);
      ++frames;
      // Frame 1 only splits the number, so quads are required from frame 2 on.
      if (o->kind != 0 && frames > 1) EXPECT_FALSE(CaptureOt(gPrimBuffer->ot).empty()) << frames;
    }
    EXPECT_EQ(frames, c.frames) << c.kind << " " << c.value;
    EXPECT_FALSE(CaptureOt(gPrimBuffer->ot).empty()) << "drawn on its last frame too";
    // Both the popup and its drawing record are freed, which restores the free count.
    EXPECT_EQ(CountFreeObjects(), before) << "the drawing record is freed with it";
  }
}

TEST_F(KS_EDITION_NAME(PopupsOverUnits), PopupWithoutAUnitFreesItselfAtOnce) {
  for (u16 kind : {KIND_NUMBER_POPUP, KIND_WORD_POPUP}) {
    const int before = CountFreeObjects();
    GameObject* o = SpawnObject();
    // With no position set, the popup sits on tile (0, 0), where there is no unit, and must be
    // freed on its first frame.
    o->kind = kind;  // tile (0, 0): nobody there
    f.RunFrames(1);
    EXPECT_EQ(o->kind, 0);
    EXPECT_EQ(CountFreeObjects(), before);
  }
}

TEST(KS_EDITION_NAME(Popups), UnitJumpFramesAndHop) {
  struct Case {
    int from, to;
    int start, frames;
  } cases[] = {
      {0, 0, 1, 3}, {0, 1, 0, 4}, {0, 4, 0, 9}, {2, 0, 0, 7}, {3, 0, 0, 8},
      {0, 9, 0, 9},  // past the table: the entry of 4
      {9, 0, 0, 9},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    // A two-tile map whose heights are `from` and `to`.
    ASSERT_TRUE(f.Load("0^" + std::to_string(c.from) + " 0^" + std::to_string(c.to) + "\n")) << f.Error();
    GameObject* s = SpawnObject();
    s->kind = KIND_SPRITE_OBJECT;
    s->x = 0x80;
    s->z = 0x80;
    // Each height step is 128, matching the landing check of to * 128.
    s->y = static_cast<s16>(c.from * 128);
    // The target (0x180, 0x80) is the second tile's centre; only the level case returns 1 here.
    EXPECT_EQ(StepUnitJump(s, 0x80, 0x180, 0), c.start);
    if (c.from == c.to) EXPECT_EQ(UnitJumpState.verticalSpeed, 2 * UNIT_JUMP_GRAVITY);  // a small hop
    int frames = 0;
    int top = s->y;
    while (frames < 20) {
      ++frames;
      const int last = StepUnitJump(s, 0, 0, 1);
      top = std::max<int>(top, s->y);
      if (last) break;
    }
    EXPECT_EQ(frames, c.frames) << c.from << "->" << c.to;
    EXPECT_EQ(s->x, 0x180);
    EXPECT_EQ(s->z, 0x80);
    EXPECT_EQ(s->y, c.to * 128);
    // Only rises of at most four steps are expected to peak above the landing tile.
    if (c.to >= c.from && c.to - c.from <= 4) EXPECT_GT(top, c.to * 128) << "it hops up to its tile";
  }
}

TEST(KS_EDITION_NAME(Popups), DisplayAreaToolMovesResizesAndResets) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0\n")) << f.Error();
  // Buffer 0 is shown at y 272 and buffer 1 at y 16; the reset later restores these values.
  SetDefDispEnv(&PrimBuffer[0].disp, 0, 272, 320, 240);
  SetDefDispEnv(&PrimBuffer[1].disp, 0, 16, 320, 240);
  gPrimBuffer = &PrimBuffer[0];
  GameObject* o = SpawnObject();
  o->kind = KIND_DISPLAY_AREA_TOOL;
  gGatedPadExtHeld = 0x2000 | 0x4000;  // right and down
  // Over the two frames the area moves 16 right and down, and its width and height grow to 384 and
  // 480.
  gGatedPadExtPressed = 4;             // the next width
  f.RunFrames(1);
  gGatedPadExtPressed = 1;  // the next height
  f.RunFrames(1);
  const RECT& a = PrimBuffer[0].disp.disp;
  EXPECT_EQ(a.x, 16);
  EXPECT_EQ(a.y, 288);
  EXPECT_EQ(a.w, 384);
  EXPECT_EQ(a.h, 480);
  // Buffer 1 takes the new x and width but keeps its own y.
  EXPECT_EQ(PrimBuffer[1].disp.disp.x, a.x);
  EXPECT_EQ(PrimBuffer[1].disp.disp.w, a.w);
  gGatedPadExtHeld = 0;
  // This press restores both buffers' areas and frees the tool.
  gGatedPadExtPressed = 0x100;
  f.RunFrames(1);
  EXPECT_EQ(o->kind, 0);
  EXPECT_EQ(PrimBuffer[0].disp.disp.y, 272);
  EXPECT_EQ(PrimBuffer[1].disp.disp.y, 16);
  EXPECT_EQ(PrimBuffer[1].disp.disp.w, 320);
}

}  // namespace
}  // namespace KS_EDITION_NS
