// The unit billboard: the page, rectangle and size class of each frame
// range, the anchor's side offset, the height modes and the fixed-size
// corners of event scenes.
#include <gtest/gtest.h>

#include <cstring>

#include "base/edition.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_drawers.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprite_tables.h"
#include "tests/logic/render/ot_capture.h"

// Checks DrawBillboard on one object. Each draw goes into a freshly captured ordering table, and
// the test inspects the single quad, if any, and the fields the draw writes back into the object's
// sprite fields. SetUp fills the blend-rate and sheet tpage tables and the cluts with values that
// encode their own index. For example, 0x1000+11 names blend row 0, column 11, and 0x500+14 names
// sheet entry 14. The camera sits at depth 300, and object 30 uses colour set 7, whose clut is
// 0x0777.
#define Billboard KS_EDITION_NAME(Billboard)

namespace KS_EDITION_NS {
namespace {

// Tiles the drawer scene reads heights from, indexed row * 4 + column. The height test raises a
// vertex of row 1, column 1.
MapTile gBillboardTiles[16];

class Billboard : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpDrawerScene(gBillboardTiles);
    // Entry [r][c] is 0x1000 * (r + 1) + c, so row 0 gives 0x10xx and row 3 gives 0x40xx.
    for (int r = 0; r < BLEND_RATES; ++r)
      for (int c = 0; c < TPAGE_COLUMNS; ++c) gBlendTpages[r][c] = static_cast<s16>(0x1000 * (r + 1) + c);
    for (int i = 0; i < SHEET_PAGE_ENTRIES; ++i) SheetTpages[i] = static_cast<s16>(0x500 + i);
    SlotPaletteCluts[7] = 0x0777;
    gPaletteCluts[3] = 0x0333;
    StartCaptureFrame();
    CameraAtDepth(300);
    o_ = &ObjectPool[30];
    o_->kind = 1;
    d_ = Drawn(o_);
    d_->colourSet = 7;
  }

  // Restarts the capture and draws once in the given mode, expecting at most one quad. entry_
  // keeps that quad's ordering-table entry, or -1, and the quad pointer or null is returned.
  const POLY_FT4* DrawOnce(int mode = 0) {
    StartCaptureFrame();
    DrawBillboard(gPrimBuffer->ot, o_, mode);
    const auto quads = CaptureOt(gPrimBuffer->ot);
    EXPECT_LE(quads.size(), 1u);
    entry_ = quads.empty() ? -1 : quads[0].entry;
    return quads.empty() ? nullptr : quads[0].quad;
  }

  GameObject* o_ = nullptr;
  SpriteDrawFields* d_ = nullptr;
  int entry_ = -1;
};

// u3 and v3 are u0 + width and v0 + height as bytes; for frame 64, 96 + 95 gives 191. A blend
// value sets the semi-transparent bit (code 0x2E instead of 0x2C).
TEST_F(Billboard, FrameRangesPickPageRectangleAndShape) {
  struct Case {
    int frame, blend;
    u16 tpage;
    int u, v, w, h, shape;
  } cases[] = {
      {23, 0, 0x1000 + 11, 192, 96, 63, 47, 1},  {37, 0, 0x500 + 14, 96, 96, 47, 47, 0},
      {37, 2, 0x2000 + 12, 96, 96, 47, 47, 0},   {42, 0, 0x500 + 15, 96, 96, 47, 47, 0},
      {57, 0, 0x1000 + 27, 0, 48, 95, 47, 2},    {47, 4, 0x4000 + 11, 0, 48, 95, 47, 2},
      {28, 0, 0x1000 + 27, 64, 48, 63, 47, 1},   {33, 1, 0x1000 + 27, 96, 0, 47, 47, 0},
      {1, 0, 0x1000 + 11, 0, 0, 47, 47, 0},      {64, 0, 0x1000 + 27, 96, 192, 95, 47, 2},
  };
  for (const Case& c : cases) {
    d_->spriteId = static_cast<s16>(c.frame);
    d_->blend = static_cast<u8>(c.blend);
    const POLY_FT4* q = DrawOnce();
    ASSERT_NE(q, nullptr) << c.frame;
    EXPECT_EQ(q->tpage, c.tpage) << c.frame;
    EXPECT_EQ(q->u0, c.u) << c.frame;
    EXPECT_EQ(q->v0, c.v) << c.frame;
    EXPECT_EQ(q->u3, static_cast<u8>(c.u + c.w)) << c.frame;
    EXPECT_EQ(q->v3, static_cast<u8>(c.v + c.h)) << c.frame;
    EXPECT_EQ(d_->shape, c.shape) << c.frame;
    EXPECT_EQ(q->code, c.blend ? 0x2E : 0x2C) << c.frame;
    EXPECT_EQ(q->clut, 0x0777) << c.frame;
    EXPECT_EQ(q->r0, 128);
  }
  // A nonzero palette overrides the colour set: palette 3 gives clut 0x0333 instead of 0x0777.
  d_->palette = 3;
  d_->spriteId = 5;
  EXPECT_EQ(DrawOnce()->clut, 0x0333);
}

TEST_F(Billboard, OutOfTableFramesAndSetsDrawNothing) {
  struct Case {
    int frame, set, palette;
  } cases[] = {{65, 7, 0}, {200, 7, 0}, {-1, 7, 0}, {5, 25, 0}, {5, -1, 0}, {37, 40, 3}, {5, 7, 128}};
  for (const Case& c : cases) {
    d_->spriteId = static_cast<s16>(c.frame);
    d_->colourSet = static_cast<s16>(c.set);
    d_->palette = static_cast<s16>(c.palette);
    EXPECT_EQ(DrawOnce(), nullptr) << c.frame << " set " << c.set;
    EXPECT_EQ(gPrimCount, 0);
  }
}

TEST_F(Billboard, SideOffsetFollowsFacingAndCamera) {
  struct Case {
    bool along;
    int facing, yaw, dx, dz;
  } cases[] = {
      {true, 1024, 0, 4, 0},     {true, 1024, 1024, 4, 0},  {true, 0, 0, 0, 4},      {true, 3072, 0, -4, 0},
      {false, 0, 0, 4, 4},       {false, 2048, 0, -4, -4},  {false, 0, 1024, -4, 4}, {false, 1024, 3072, 4, -4},
      {false, 3072, 1024, -4, 4},
  };
  // The object sits at x 320, z 520, so with no offset gtePos is (40, 65), one eighth of each.
  o_->x = 256 + 64;
  o_->z = 512 + 8;
  d_->spriteId = 1;
  d_->sideOffset = 4;
  for (const Case& c : cases) {
    // Along its facing, the 4-unit offset follows the facing alone (1024 gives +x, 0 gives +z,
    // 3072 gives -x) whatever the yaw. Otherwise it moves both axes, and facing and camera yaw
    // together pick the signs.
    d_->alongFacing = c.along;
    d_->facing = static_cast<u16>(c.facing);
    MapCamera.camRot.vy = static_cast<s16>(c.yaw);
    DrawOnce();
    EXPECT_EQ(d_->gtePos.vx, 40 + c.dx) << c.facing << " yaw " << c.yaw;
    EXPECT_EQ(d_->gtePos.vz, 65 + c.dz) << c.facing << " yaw " << c.yaw;
  }
}

TEST_F(Billboard, HeightModesAndHiddenUnits) {
  o_->x = 256 + 128;
  o_->z = 256 + 128;
  d_->spriteId = 1;
  gBillboardTiles[1 * 4 + 1].vertices[0].vy = -16;  // two steps up
  // Mode 0 keeps y, lifted by the height offset.
  o_->y = 80;
  d_->heightOffset = 3;
  DrawOnce(0);
  // y 80 scaled by an eighth and negated is -10, and the offset of 3 lifts it to -13; o_->y stays
  // untouched.
  EXPECT_EQ(d_->gtePos.vy, -13);
  EXPECT_EQ(o_->y, 80);

  // Mode 1 stands it on the tile and on the blocks stacked there.
  gPropHeightGrid[1 * TILE_MAP_COLUMNS + 1] = 2;
  d_->heightOffset = 0;
  DrawOnce(1);
  // Two stacked blocks add -64 to the tile's -16, and o_->y is written back as -8 times that, 640.
  EXPECT_EQ(d_->gtePos.vy, -16 - 64);
  EXPECT_EQ(o_->y, 640);
  gPropHeightGrid[1 * TILE_MAP_COLUMNS + 1] = 0;

  // Other modes ease by a quarter: from 40 above it settles 3 above after
  // 11 frames; from 40 below it lands exactly.
  struct Case {
    int start, after11;
  } cases[] = {{-16 - 40, -16 - 3}, {-16 + 40, -16}};
  for (const Case& c : cases) {
    d_->gtePos.vy = static_cast<s16>(c.start);
    for (int i = 0; i < 11; ++i) DrawOnce(2);
    EXPECT_EQ(d_->gtePos.vy, c.after11) << c.start;
    // In every mode except 0, o_->y follows as -8 times the eased height.
    EXPECT_EQ(o_->y, -8 * c.after11);
  }

  // A hidden unit moves but links nothing; off the window nothing moves.
  d_->hidden = 1;
  d_->gtePos.vy = -56;
  EXPECT_EQ(DrawOnce(2), nullptr);
  // From -56, a quarter of the 40 gap moves it to -46; mode 1 then snaps it to the tile's -16.
  EXPECT_EQ(d_->gtePos.vy, -46);
  EXPECT_EQ(DrawOnce(1), nullptr);
  EXPECT_EQ(d_->gtePos.vy, -16);
  EXPECT_EQ(gPrimCount, 0);
  d_->hidden = 0;
  o_->x = 5 * 256;
  d_->gtePos.vy = 7;
  // At x 1280 the object is off the window and gtePos keeps 7.
  EXPECT_EQ(DrawOnce(1), nullptr);
  EXPECT_EQ(d_->gtePos.vy, 7);
}

TEST_F(Billboard, PitchLowersTheEntryAndEventScenesFixTheSize) {
  d_->spriteId = 23;  // shape 1
  MapCamera.camRot.vx = 275;
  DrawOnce();
  const int flat = entry_;
  ASSERT_GT(flat, 0);
  MapCamera.camRot.vx = 276;
  DrawOnce();
  // Raising pitch from 275 to 276 links the quad one entry lower.
  EXPECT_EQ(entry_, flat - 1);
  MapCamera.camRot.vx = 128;

  // Primary 4 with event byte 22 set fixes the corners around screen centre (160, 120): 63 wide
  // (129 to 192) and 47 tall (80 to 127), matching frame 23's rectangle. Mirroring swaps the left
  // and right x.
  gState.primary = 4;
  gState.mapEventBytes[22] = 1;
  struct Case {
    bool mirrored;
    int left, right;
  } cases[] = {{false, 160 - 31, 160 + 32}, {true, 160 + 32, 160 - 31}};
  for (const Case& c : cases) {
    d_->mirror = c.mirrored;
    const POLY_FT4* q = DrawOnce();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->x0, c.left);
    EXPECT_EQ(q->x2, c.left);
    EXPECT_EQ(q->x1, c.right);
    EXPECT_EQ(q->y0, 120 - 40);
    EXPECT_EQ(q->y3, 120 + 7);
  }
  // Outside an event scene the projected corners stay.
  gState.primary = 3;
  d_->mirror = 0;
  const POLY_FT4* q = DrawOnce();
  ASSERT_NE(q, nullptr);
  EXPECT_NE(q->y0, 120 - 40);
}

}  // namespace
}  // namespace KS_EDITION_NS
