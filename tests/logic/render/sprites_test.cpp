// The sprite drawers: which ordering-table entry each one links its quad
// into, what it takes from the sprite tables, the quad budget and the unit
// markers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/edition.h"
#include "logic/stage/stage_grids.h"
#include "logic/battle/turn_controller.h"
#include "logic/flow/frame_driver.h"
#include "logic/core/game_state.h"
#include "logic/render/map_camera.h"
#include "logic/render/map_view.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "tests/logic/render/ot_capture.h"
#include "tests/support/test_support.h"

// Gives the fixture class the same edition-qualified name that the other suites build with
// KS_EDITION_NAME, so TEST_F(SpriteDrawers, ...) below and the class both expand to it.
#define SpriteDrawers KS_EDITION_NAME(SpriteDrawers)

namespace KS_EDITION_NS {
namespace {

// Sprite-table index that SetUp fills and that the drawn object points at; cases that want an
// out-of-table sprite overwrite spriteId instead.
constexpr int kSprite = 5;
MapTile gDrawerTiles[16];

class SpriteDrawers : public ::testing::Test {
 protected:
  // Runs before each test, so the sprite tables, phases and the quad count start the same whatever
  // an earlier test left behind.
  void SetUp() override {
    SetUpDrawerScene(gDrawerTiles);
    SpriteRect[kSprite] = {240, 16, 31, 20};
    gSpriteCluts[kSprite] = 0x1234;
    gSpriteTpages[kSprite] = 0x0011;
    gSpriteTpageIndex[kSprite] = 3;
    // Each blend rate r for tpage index 3 gets its own tpage 0x100 + r, so a quad's tpage tells
    // which rate the drawer chose: blend 2 must give 0x101, blend 4 0x103.
    for (int r = 0; r < BLEND_RATES; ++r) gBlendTpages[r][3] = static_cast<s16>(0x100 + r);
    gPaletteCluts[7] = 0x4321;
    enemyPhase = battleEventBusy = 0;
    gHighlightPhase = 0;
    StartCaptureFrame();
    // Record 30 becomes the drawn object; kind 1 and spriteId kSprite are the only fields the
    // tests rely on here, and each test sets the rest it needs.
    o_ = &ObjectPool[30];
    o_->kind = 1;
    Drawn(o_)->spriteId = kSprite;
  }

  // The entry of the one quad linked this frame, -1 for none.
  static int OnlyEntry() {
    // CaptureOt walks the ordering table and returns each linked quad with its entry; a second
    // quad fails the size check, but the first entry is still returned.
    const auto quads = CaptureOt(gPrimBuffer->ot);
    if (quads.empty()) return -1;
    EXPECT_EQ(quads.size(), 1u);
    return quads[0].entry;
  }

  GameObject* o_ = nullptr;
};

// Names the drawers that share one call shape; the integer value of a member is what the depth
// test prints as "drawer" on failure.
enum class Drawer { kCorner, kBiased, kAveraged, kSprite, kInWindow, kPitchScaled };

// The three sprite drawers get 0 as their last argument, the no-snap form that later tests
// contrast with 1.
void Draw(Drawer d, GameObject* o) {
  OtToken* ot = gPrimBuffer->ot;
  switch (d) {
    case Drawer::kCorner: DrawCornerQuad(ot, o); break;
    case Drawer::kBiased: DrawCornerQuadBiased(ot, o); break;
    case Drawer::kAveraged: DrawCornerQuadAveraged(ot, o); break;
    case Drawer::kSprite: DrawSprite(ot, o, 0); break;
    case Drawer::kInWindow: DrawSpriteInWindow(ot, o, 0); break;
    case Drawer::kPitchScaled: DrawSpritePitchScaled(ot, o, 0); break;
  }
}

// Each drawer maps depth to an entry in its own way, read from the cases: corner quad 1030 - otz
// (7 gives 1023, 1029 gives 1), biased 1030 + bias - otz, averaged 1024 + bias - otz, sprite 1032
// - otz, in-window 1029 - otz; anything outside 1..1023 is dropped.
TEST_F(SpriteDrawers, EachDrawerKeepsItsDepthRangeAndADroppedQuadCostsNothing) {
  struct Case {
    Drawer drawer;
    int pitch, otz, bias, entry;  // entry -1: dropped
  } cases[] = {
      {Drawer::kCorner, 128, 6, 0, -1},       {Drawer::kCorner, 128, 7, 0, 1023},
      {Drawer::kCorner, 128, 1029, 0, 1},     {Drawer::kCorner, 128, 1030, 0, -1},
      {Drawer::kBiased, 128, 1034, 5, 1},     {Drawer::kBiased, 128, 1035, 5, -1},
      {Drawer::kBiased, 128, 12, 5, 1023},    {Drawer::kBiased, 128, 11, 5, -1},
      {Drawer::kAveraged, 128, 1023, 0, 1},   {Drawer::kAveraged, 128, 1024, 0, -1},
      {Drawer::kAveraged, 128, 10, 9, 1023},  {Drawer::kAveraged, 128, 9, 9, -1},
      {Drawer::kSprite, 128, 8, 0, -1},       {Drawer::kSprite, 128, 9, 0, 1023},
      {Drawer::kSprite, 128, 1030, 0, 2},     {Drawer::kSprite, 128, 1031, 0, 1},
      {Drawer::kSprite, 128, 1032, 0, -1},    {Drawer::kInWindow, 128, 6, 0, 1023},
      {Drawer::kInWindow, 128, 5, 0, -1},     {Drawer::kInWindow, 128, 1028, 0, 1},
      {Drawer::kInWindow, 275, 500, 0, 529},  {Drawer::kInWindow, 276, 500, 0, 529},
      {Drawer::kInWindow, 896, 500, 0, 538},  {Drawer::kInWindow, 896, 1038, 0, -1},
      {Drawer::kPitchScaled, 896, 1037, 0, 1},
  };
  for (const Case& c : cases) {
    StartCaptureFrame();
    // Pitch only matters in the in-window rows: 275 and 276 leave otz 500 at entry 529, while 896
    // moves it to 538.
    MapCamera.camRot.vx = static_cast<s16>(c.pitch);
    CameraAtDepth(c.otz);
    Drawn(o_)->depthBias = static_cast<s16>(c.bias);
    Draw(c.drawer, o_);
    const int why = static_cast<int>(c.drawer);
    EXPECT_EQ(OnlyEntry(), c.entry) << "drawer " << why << " otz " << c.otz << " pitch " << c.pitch;
    EXPECT_EQ(gPrimCount, c.entry < 0 ? 0 : 1) << "drawer " << why << " otz " << c.otz;
    // NextPrimQuad must point just past the used quads whether or not this case was dropped, so a
    // dropped quad reserves no slot in the buffer.
    EXPECT_EQ(NextPrimQuad(), &gPrimBuffer->prims[gPrimCount]);
  }
}

// Code 0x2E is 0x2C with the semi-transparency bit set: every blend above 0 must turn it on, and
// blend b picks rate row b - 1 of tpage index 3.
TEST_F(SpriteDrawers, TextureComesFromTheSpriteTables) {
  CameraAtDepth(300);
  struct Case {
    const char* what;
    int palette, blend;
    u16 clut, tpage;
    u8 code;
  } cases[] = {
      {"opaque", 0, 0, 0x1234, 0x0011, 0x2C},
      {"palette override", 7, 0, 0x4321, 0x0011, 0x2C},
      {"blend 1: rate 0", 0, 1, 0x1234, 0x100, 0x2E},
      {"blend 2: additive row", 0, 2, 0x1234, 0x101, 0x2E},
      {"blend 4: quarter row", 0, 4, 0x1234, 0x103, 0x2E},
  };
  for (const Case& c : cases) {
    StartCaptureFrame();
    Drawn(o_)->palette = static_cast<s16>(c.palette);
    Drawn(o_)->blend = static_cast<u8>(c.blend);
    DrawSprite(gPrimBuffer->ot, o_, 0);
    const auto quads = CaptureOt(gPrimBuffer->ot);
    ASSERT_EQ(quads.size(), 1u) << c.what;
    const POLY_FT4& q = *quads[0].quad;
    EXPECT_EQ(q.clut, c.clut) << c.what;
    EXPECT_EQ(q.tpage, c.tpage) << c.what;
    EXPECT_EQ(q.code, c.code) << c.what;
    // 128 is the libgpu neutral brightness, so an opaque sprite is drawn with its texture colours
    // unchanged.
    EXPECT_EQ(q.r0, 128);
    // u 240 + w 31 wraps to 15; v 16 + h 20 = 36.
    EXPECT_EQ(q.u0, 240);
    EXPECT_EQ(q.u1, 15);
    EXPECT_EQ(q.u2, 240);
    EXPECT_EQ(q.u3, 15);
    EXPECT_EQ(q.v0, 16);
    EXPECT_EQ(q.v2, 36);
  }
}

// Each case breaks one table bound: sprite 870 or -1, palette 128, blend 5 (4 is the highest used
// above), shape 19. Both drawers run per case, and only DrawFlatSprite ignores the shape.
TEST_F(SpriteDrawers, OutOfTableValuesDrawNothing) {
  CameraAtDepth(300);
  struct Case {
    const char* what;
    int sprite, palette, blend, shape;
  } cases[] = {{"sprite 870", 870, 0, 0, 0}, {"sprite -1", -1, 0, 0, 0}, {"palette 128", kSprite, 128, 0, 0},
               {"blend 5", kSprite, 0, 5, 0}, {"shape 19", kSprite, 0, 0, 19}};
  for (const Case& c : cases) {
    StartCaptureFrame();
    SpriteDrawFields* d = Drawn(o_);
    d->spriteId = static_cast<s16>(c.sprite);
    d->palette = static_cast<s16>(c.palette);
    d->blend = static_cast<u8>(c.blend);
    d->shape = static_cast<u16>(c.shape);
    DrawSprite(gPrimBuffer->ot, o_, 0);
    DrawFlatSprite(gPrimBuffer->ot, o_);
    EXPECT_EQ(c.shape == 19 ? 1 : 0, gPrimCount) << c.what << ": only the flat sprite has no shape";
  }
}

// Pins which drawers test the hidden flag and which test the window; the corner quad and plain
// sprite are the cases that draw regardless.
TEST_F(SpriteDrawers, HiddenAndOutsideTheWindow) {
  CameraAtDepth(300);
  using Fn = void (*)(OtToken*, GameObject*);
  struct Case {
    const char* what;
    Fn draw;
    bool hidden, outside, drawn;
  } cases[] = {
      {"corner quad ignores hidden", DrawCornerQuad, true, false, true},
      {"corner quad if shown", DrawCornerQuadIfShown, true, false, false},
      {"biased if shown", DrawCornerQuadBiasedIfShown, true, false, false},
      {"averaged tests hidden", DrawCornerQuadAveraged, true, false, false},
      {"sprite ignores the window", [](OtToken* ot, GameObject* o) { DrawSprite(ot, o, 0); }, false, true, true},
      {"sprite if shown", [](OtToken* ot, GameObject* o) { DrawSpriteIfShown(ot, o, 0); }, true, false, false},
      {"in window, outside", [](OtToken* ot, GameObject* o) { DrawSpriteInWindow(ot, o, 0); }, false, true, false},
      {"in window, hidden", [](OtToken* ot, GameObject* o) { DrawSpriteInWindow(ot, o, 0); }, true, false, false},
      {"pitch scaled, outside", [](OtToken* ot, GameObject* o) { DrawSpritePitchScaled(ot, o, 0); }, false, true,
       false},
      {"flat sprite, hidden", DrawFlatSprite, true, false, false},
      {"flat quad, hidden", DrawFlatQuad, true, false, false},
  };
  for (const Case& c : cases) {
    StartCaptureFrame();
    Drawn(o_)->hidden = c.hidden ? 1 : 0;
    o_->x = static_cast<s16>(c.outside ? 4 * 256 + 128 : 128);  // column 4 lies past the 4-column window
    c.draw(gPrimBuffer->ot, o_);
    EXPECT_EQ(gPrimCount, c.drawn ? 1 : 0) << c.what;
  }
}

TEST_F(SpriteDrawers, SnappedSpritesStandOnTheirTileOnlyInsideTheWindow) {
  CameraAtDepth(300);
  gDrawerTiles[1 * 4 + 2].vertices[0].vy = -48;  // row 1, column 2
  SpriteDrawFields* d = Drawn(o_);
  o_->x = 2 * 256 + 100;
  o_->z = 1 * 256 + 100;
  o_->y = 0;
  DrawSprite(gPrimBuffer->ot, o_, 1);
  EXPECT_EQ(d->gtePos.vy, -48);
  EXPECT_EQ(o_->y, 384);

  // Outside the window the sprite keeps the height of its last draw.
  winOriginX = 3;
  o_->y = 1000;
  d->gtePos.vy = -77;
  StartCaptureFrame();
  DrawSprite(gPrimBuffer->ot, o_, 1);
  EXPECT_EQ(gPrimCount, 1);
  EXPECT_EQ(d->gtePos.vy, -77);
  EXPECT_EQ(o_->y, 1000);

  // The window drawers snap every frame they draw.
  winOriginX = 0;
  // Two frames in a row, because the window drawers must snap again each frame and not only the
  // first time.
  for (int frame = 0; frame < 2; ++frame) {
    o_->y = 5000;
    StartCaptureFrame();
    DrawSpriteInWindow(gPrimBuffer->ot, o_, 1);
    EXPECT_EQ(o_->y, 384);
  }
  // Without the snap the height offset raises only DrawSprite.
  o_->y = 80;
  // Offset 6 turns DrawSprite's -10 into -16, while DrawSpriteInWindow at the same height stays at
  // -10.
  d->heightOffset = 6;
  DrawSprite(gPrimBuffer->ot, o_, 0);
  EXPECT_EQ(d->gtePos.vy, -16);
  DrawSpriteInWindow(gPrimBuffer->ot, o_, 0);
  EXPECT_EQ(d->gtePos.vy, -10);
}

TEST_F(SpriteDrawers, CameraFacingCornersFollowTheShapeAndMirror) {
  // At camera depth 512 one geometry unit is one pixel around (160, 120).
  CameraAtDepth(128);
  SpriteDrawFields* d = Drawn(o_);
  d->shape = 0;  // x -21..21, y -36..6
  DrawSprite(gPrimBuffer->ot, o_, 0);
  const POLY_FT4& q = gPrimBuffer->prims[0];
  EXPECT_EQ(q.x0, 160 - 21);
  EXPECT_EQ(q.y0, 120 - 36);
  EXPECT_EQ(q.x3, 160 + 21);
  EXPECT_EQ(q.y3, 120 + 6);
  d->mirror = 1;
  // No new frame was started, so this mirrored draw lands in prims[1] and prims[0] keeps the
  // unmirrored corners.
  DrawSprite(gPrimBuffer->ot, o_, 0);
  EXPECT_EQ(gPrimBuffer->prims[1].x0, 160 + 21) << "mirrored: the left edge is drawn at the right";

  // The pitch-scaled drawer lowers the top edge as the camera looks down,
  // in the map tint, and leaves the shape record as it was.
  gMapTint[0] = 90;
  gMapTint[1] = 100;
  gMapTint[2] = 110;
  d->mirror = 0;
  // Pitch 0 keeps the full top edge 36 above the anchor; pitch 1024 halves it to 18, while the
  // bottom edge stays at 120 + 6.
  const int tops[][2] = {{0, 120 - 36}, {1024, 120 - 18}};
  for (const auto& t : tops) {
    StartCaptureFrame();
    MapCamera.camRot.vx = static_cast<s16>(t[0]);
    DrawSpritePitchScaled(gPrimBuffer->ot, o_, 0);
    const POLY_FT4& p = gPrimBuffer->prims[0];
    EXPECT_EQ(p.y0, t[1]) << "pitch " << t[0];
    EXPECT_EQ(p.y1, t[1]);
    EXPECT_EQ(p.y3, 120 + 6);
    EXPECT_EQ(p.r0, 90);
    EXPECT_EQ(p.b0, 110);
  }
  // The pitch scaling is applied per draw: shape 0's stored top corner must still read -36
  // afterwards.
  EXPECT_EQ(SpriteShapes[0]->corners[0].vy, -36);
}

TEST_F(SpriteDrawers, FlatDrawers) {
  SpriteDrawFields* d = Drawn(o_);
  o_->x = 10;
  o_->y = 20;
  d->right = 50;
  d->bottom = 60;
  struct Case {
    int bias, entry;
  } cases[] = {{0, 1023}, {2, 1021}, {1023, 0}, {-1, -1}, {1024, -1}};
  for (const Case& c : cases) {
    StartCaptureFrame();
    d->depthBias = static_cast<s16>(c.bias);
    DrawFlatSprite(gPrimBuffer->ot, o_);
    EXPECT_EQ(OnlyEntry(), c.entry) << "bias " << c.bias;
  }
  // Every capture frame starts the quad count again, so each frame's one quad is written to
  // prims[0] and q can be read after each draw.
  const POLY_FT4& q = gPrimBuffer->prims[0];
  d->depthBias = 0;
  StartCaptureFrame();
  DrawFlatSprite(gPrimBuffer->ot, o_);
  EXPECT_EQ(q.x0, 10);
  EXPECT_EQ(q.y0, 20);
  EXPECT_EQ(q.x1, 50);
  EXPECT_EQ(q.y1, 20);
  EXPECT_EQ(q.x2, 10);
  EXPECT_EQ(q.y2, 60);
  EXPECT_EQ(q.x3, 50);
  EXPECT_EQ(q.y3, 60);

  const s16 corners[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The eight values are read as four x, y corner pairs, so corner 1 is (3, 4) and corner 3 is (7,
  // 8).
  std::memcpy(d->corners, corners, sizeof corners);
  StartCaptureFrame();
  DrawFlatQuad(gPrimBuffer->ot, o_);
  EXPECT_EQ(OnlyEntry(), 1023);
  EXPECT_EQ(q.x1, 3);
  EXPECT_EQ(q.y2, 6);
  EXPECT_EQ(q.x3, 7);
  EXPECT_EQ(q.y3, 8);

  // The backdrop tile goes where it is told, opaque whatever the blend.
  d->blend = 2;
  StartCaptureFrame();
  // The backdrop tile links into the ordering-table slot it is given, here entry 0, and keeps the
  // sprite's own tpage 0x0011 rather than a blend row.
  DrawBackdropTile(&gPrimBuffer->ot[0], o_);
  EXPECT_EQ(OnlyEntry(), 0);
  EXPECT_EQ(q.code, 0x2C);
  EXPECT_EQ(q.tpage, 0x0011);
}

TEST_F(SpriteDrawers, TheBudgetStopsAtThirteenHundredLinkedQuads) {
  CameraAtDepth(300);
  // Each pass also drops a corner quad at depth 2000; the count ending exactly at the budget shows
  // that those drops used no slots.
  for (int i = 0; i < PRIM_QUADS_PER_FRAME; ++i) {
    DrawSprite(gPrimBuffer->ot, o_, 0);
    CameraAtDepth(2000);  // a dropped quad in between uses nothing
    DrawCornerQuad(gPrimBuffer->ot, o_);
    CameraAtDepth(300);
  }
  ASSERT_EQ(gPrimCount, PRIM_QUADS_PER_FRAME);
  // Ordering-table token count at the budget; if it is unchanged after the further draws, none of
  // them linked anything.
  const s32 tokens = static_cast<s32>(gOtTokenRegistry.count);
  const s16 before = Drawn(o_)->gtePos.vx;
  testing::internal::CaptureStderr();
  o_->x = 800;  // would change the anchor
  DrawSprite(gPrimBuffer->ot, o_, 0);
  DrawFlatSprite(gPrimBuffer->ot, o_);
  DrawCornerQuadAveraged(gPrimBuffer->ot, o_);
  // Any error text from the over-budget draws is captured and thrown away so it stays out of the
  // test output.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gPrimCount, PRIM_QUADS_PER_FRAME);
  EXPECT_EQ(static_cast<s32>(gOtTokenRegistry.count), tokens) << "nothing linked";
  EXPECT_EQ(Drawn(o_)->gtePos.vx, before) << "nothing written";
  EXPECT_EQ(CaptureOt(gPrimBuffer->ot).size(), static_cast<size_t>(PRIM_QUADS_PER_FRAME));
}

// ---- markers ---------------------------------------------------------------

TEST_F(SpriteDrawers, GroundMarkerPulsesOnTheTileCentre) {
  CameraAtDepth(300);
  // Height 3 in cell (1, 2) snaps the object to (3 + 2) * 128 = 640, the value corners[11] must
  // also hold.
  HeightCell(1, 2)[0] = 3;
  o_->x = 2 * 256 + 10;
  o_->z = 1 * 256 + 250;
  o_->y = 0;
  struct Case {
    int phase, half, side, sprite;
  } cases[] = {{0, 192, 1, 54}, {512, 128, 2, 55}, {1024, 64, 1, 54}};
  for (const Case& c : cases) {
    StartCaptureFrame();
    gHighlightPhase = c.phase;
    DrawUnitGroundMarker(nullptr, o_, 1, c.side);
    EXPECT_EQ(o_->y, (3 + 2) * 128) << "snapped to its tile";
    // The marker is drawn through the first spawn record without claiming it, so its kind must
    // still be 0 afterwards.
    const GameObject& rec = ObjectPool[FIRST_SPAWN_SLOT];
    const SpriteDrawFields* d = Drawn(const_cast<GameObject*>(&rec));
    EXPECT_EQ(rec.kind, 0) << "the borrowed record stays free";
    EXPECT_EQ(d->spriteId, c.sprite);
    EXPECT_EQ(d->corners[0], 2 * 256 + 128 - c.half) << "phase " << c.phase;
    EXPECT_EQ(d->corners[1], 1 * 256 + 128 - c.half);
    EXPECT_EQ(d->corners[9], 2 * 256 + 128 + c.half);
    EXPECT_EQ(d->corners[11], 640);
    EXPECT_EQ(gPrimCount, 1);
  }
}

TEST_F(SpriteDrawers, OverheadMarkersStackAndTheSquareTurns) {
  CameraAtDepth(300);
  o_->x = 1 * 256 + 128;
  o_->z = 1 * 256 + 128;
  o_->y = 256;
  HeightCell(1, 1)[0] = 2;

  // a = 12 at phase 1024: 32 units wide, 24 in the Japanese edition.
  gHighlightPhase = 1024;
  DrawUnitOverheadMarker(nullptr, o_, 0, 1);
  EXPECT_EQ(SpriteShapes[7]->corners[1].vx - SpriteShapes[7]->corners[0].vx, kJapanese ? 24 : 32);
  EXPECT_EQ(SpriteShapes[7]->corners[2].vy, 8);
  const SpriteDrawFields* rec = Drawn(&ObjectPool[FIRST_SPAWN_SLOT]);
  EXPECT_EQ(rec->spriteId, 340);
  EXPECT_EQ(ObjectPool[FIRST_SPAWN_SLOT].y, 256 + 352 + 160);

  struct Case {
    const char* what;
    int side, still, a, b, noSquare;
    u8 enemy;
    int quads;
    int squareAngleCorner0X;  // -1: no square
  } cases[] = {
      {"both markers and the square", 2, 0, 1, 1, 0, 0, 3, 1 * 256 + 128 + 170},
      {"marker B alone sits at level 0", 2, 0, 0, 1, 1, 0, 1, -1},
      {"a still player marker lies square", 1, 1, 0, 0, 0, 0, 1, 1 * 256 + 128 + ((rcos(512) * 170) >> 12)},
      {"no square in the enemy phase", 1, 0, 1, 0, 0, 1, 1, -1},
      {"no-square flag", 1, 0, 0, 0, 1, 0, 0, -1},
  };
  for (const Case& c : cases) {
    StartCaptureFrame();
    // Clearing the borrowed record each case stops corners left by an earlier case from passing
    // the checks.
    std::memset(&ObjectPool[FIRST_SPAWN_SLOT], 0, sizeof(GameObject));
    enemyPhase = c.enemy;
    gState.markerAngle = 0;
    DrawTileMarker(nullptr, o_, c.side, c.still, c.a, c.b, c.noSquare);
    EXPECT_EQ(gPrimCount, c.quads) << c.what;
    if (c.squareAngleCorner0X >= 0) {
      EXPECT_EQ(rec->corners[0], c.squareAngleCorner0X) << c.what;
      EXPECT_EQ(rec->corners[2], 2 * 128) << c.what << ": at the tile's height";
      EXPECT_EQ(rec->depthBias, -2);
      EXPECT_EQ(rec->spriteId, c.side == 1 ? 3 : 2);
    } else if (c.b && !c.a) {
      EXPECT_EQ(ObjectPool[FIRST_SPAWN_SLOT].y, 256 + 352);
    }
  }
  // Outside the visible window nothing is drawn at all.
  StartCaptureFrame();
  // Origin 2 puts column 1 outside the window, so even with both markers and the square requested
  // nothing is drawn.
  winOriginX = 2;
  DrawTileMarker(nullptr, o_, 1, 0, 1, 1, 0);
  EXPECT_EQ(gPrimCount, 0);
}

TEST_F(SpriteDrawers, MarkersDrawThroughTheDummyWhenThePoolIsFull) {
  CameraAtDepth(300);
  // A nonzero kind in every spawn record leaves none free, so the marker has to fall back to
  // gDummyObject.
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i) ObjectPool[i].kind = 800;
  gDummyObject.kind = 0;
  Drawn(&gDummyObject)->hidden = 1;  // cleared before use
  o_->x = 128;
  o_->z = 128;
  DrawUnitOverheadMarker(nullptr, o_, 1, 0);
  EXPECT_EQ(gPrimCount, 1);
  EXPECT_EQ(Drawn(&gDummyObject)->spriteId, 40);
  // The fallback must not have written into any of the occupied records.
  for (int i = FIRST_SPAWN_SLOT; i < OBJECT_POOL_SIZE; ++i) ASSERT_EQ(ObjectPool[i].kind, 800);
}

TEST_F(SpriteDrawers, FlatQuadWritesAUiLogRowInTheUsaAsiaEditionOnly) {
  kstest::TempDir dir;
  const auto cwd = std::filesystem::current_path();
  // Working inside a temporary directory makes ks_ui_log.txt land there, away from other runs.
  std::filesystem::current_path(dir.path());
  {
    // The variable is set only inside this block and restored when it ends.
    kstest::ScopedEnv v("KS_UI_LOG", "1");
    o_->kind = 155;  // a kind drawn through the drawing fields
    SpriteDrawFields* d = Drawn(o_);
    d->hidden = 1;
    d->depthBias = 4;
    const s16 corners[8] = {11, 12, 0, 0, 0, 0, 17, 18};
    std::memcpy(d->corners, corners, sizeof corners);
    DrawFlatQuad(gPrimBuffer->ot, o_);
  }
  // Flushes every open stream so the log line is in the file before it is read back.
  std::fflush(nullptr);
  std::filesystem::current_path(cwd);
  if (kJapanese) {
    EXPECT_FALSE(kstest::FileExists(dir / "ks_ui_log.txt"));
  } else {
    // The row carries the kind 155, hidden 1, depth bias 4 and corners 0 and 3, (11, 12) and (17,
    // 18).
    EXPECT_NE(kstest::ReadFile(dir / "ks_ui_log.txt").find("\nprim2,155,1,5,4,11,12,17,18\n"), std::string::npos);
  }
  EXPECT_EQ(gPrimCount, 0) << "hidden: logged, not drawn";
}

}  // namespace
}  // namespace KS_EDITION_NS
