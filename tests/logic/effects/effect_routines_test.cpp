// The shared effect routines: ring bands, spheres, bolt ribbons, patterned
// copies and corner rotation; the recolouring of a drawer call's own quad,
// the frame's quad budget, the target list, the child holder and the
// handshake children.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/start/kernel.h"
#include "logic/stage/stage_grids.h"
#include "logic/core/object_views.h"
#include "logic/effects/bursts.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/effects/effect_routines.h"
#include "logic/render/battle_camera.h"
#include "logic/render/sprite_tables.h"
#include "logic/render/sprites.h"
#include "tests/logic/effects/effect_test_scene.h"
#include "tests/logic/render/ot_capture.h"
#include "tools/battlefixture/battle_fixture.h"

namespace KS_EDITION_NS {
namespace {

// A camera looking straight down at the origin from `depth` geometry units:
// world x to the right, world z down the screen.
void CameraLookingDown(int depth) {
  // The geometry screen is centred at (160, 120) with a projection distance of 512. A 1024 turn
  // about x, a quarter of 4096, tips the view to look straight down.
  InitGeom();
  SetGeomOffset(160, 120);
  SetGeomScreen(512);
  // Resetting the sprite shapes means the band's quads do not depend on shapes an earlier test
  // changed.
  ResetSpriteShapes();
  SVECTOR down{1024, 0, 0, 0};
  MATRIX m;
  RotMatrix(&down, &m);
  m.t[0] = m.t[1] = 0;
  m.t[2] = depth;
  SetRotMatrix(&m);
  SetTransMatrix(&m);
}

// Both radii are set equal so the band is one flat ring. A count below one draws nothing.
RingBandParams Band(s16 count, s16 radius) {
  RingBandParams b{};
  b.count = count;
  b.radiusA = b.radiusB = radius;
  b.a.vy = 64;
  b.spriteId = 88;
  return b;
}

double Distance(s16 x0, s16 y0, s16 x1, s16 y1) { return std::hypot(x1 - x0, y1 - y0); }

TEST(KS_EDITION_NAME(EffectRoutines), RingBandQuadsAndTheGapATruncatedStepLeaves) {
  struct Case {
    s16 count;
    int quads;
    bool closes;  // the last slice ends where the first began
  };
  // A band's slices step 4096 / count, truncated. 16 slices of 256 close exactly, but 12 slices of
  // 341 cover only 4092, leaving a gap.
  const Case cases[] = {{0, 0, true}, {-3, 0, true}, {1, 1, true}, {12, 12, false}, {16, 16, true}};
  for (const Case& c : cases) {
    StartCaptureFrame();
    CameraLookingDown(1000);
    RingBandParams b = Band(c.count, 8000);
    DrawRingBand(&b);
    ASSERT_EQ(gPrimCount, c.quads) << c.count;
    // With one quad or none there is no first and last pair to compare.
    if (c.quads < 2) continue;
    // Slices are taken in order: corner 0 of the first quad is the band's
    // start on circle B, corner 1 of the last its end.
    const POLY_FT4& first = gPrimBuffer->prims[0];
    const POLY_FT4& last = gPrimBuffer->prims[c.quads - 1];
    const double gap = Distance(first.x0, first.y0, last.x1, last.y1);
    if (c.closes)
      EXPECT_EQ(gap, 0.0) << c.count;
    else
      EXPECT_GE(gap, 2.0) << c.count << ": 4 units of a turn at a radius of 500 pixels";
  }
}

TEST(KS_EDITION_NAME(EffectRoutines), RingBandColourFlagRecoloursEveryQuadTheTurnedBandTurnsTheTexture) {
  StartCaptureFrame();
  CameraLookingDown(1000);
  LoadDemoEffectPictures();
  RingBandParams b = Band(4, 2000);
  // With colourFlag set, every quad takes (200, 40, 10). Cleared again, the turned band keeps the
  // drawer's own 128.
  b.colourFlag = 1;
  b.colour = {200, 40, 10, 0};
  DrawRingBand(&b);
  b.colourFlag = 0;
  DrawRingBandTurned(&b);
  // Four quads come from each band, in the order drawn: indices 0 to 3 are the plain band and 4 to
  // 7 the turned one.
  ASSERT_EQ(gPrimCount, 8);
  for (int i = 0; i < 4; ++i) {
    const POLY_FT4& q = gPrimBuffer->prims[i];
    EXPECT_EQ(q.r0, 200);
    EXPECT_EQ(q.g0, 40);
    EXPECT_EQ(q.b0, 10);
    const POLY_FT4& t = gPrimBuffer->prims[4 + i];
    EXPECT_EQ(t.r0, 128) << "without the flag the drawer's own colour";
    // The plain band's corner 0 lies on the start angle of the slice, the
    // turned band's corner 2 does.
    EXPECT_EQ(t.x2, q.x0);
    EXPECT_EQ(t.y2, q.y0);
    EXPECT_EQ(t.x0, q.x1);
    EXPECT_EQ(t.y0, q.y1);
  }
}

TEST(KS_EDITION_NAME(EffectRoutines), SphereIs128QuadsAndAFullPoolCutsItShort) {
  for (int room : {PRIM_QUADS_PER_FRAME, 100}) {
    StartCaptureFrame();
    SetUpCaptureCamera(400);
    gPrimQuadsRefused = 0;
    // Quads are taken and linked until only `room` are left. With room 100, the sphere's 128 quads
    // get 100 slots and 28 refusals.
    for (int i = 0; i < PRIM_QUADS_PER_FRAME - room; ++i) LinkPrimQuad(&gPrimBuffer->ot[0], NextPrimQuad());
    GameObject o{};
    o.tick = 256;   // horizontal radius
    o.param = 192;  // vertical radius
    o.step2 = 100;  // spin
    Drawn(&o)->spriteId = 88;
    DrawSphere(&o);
    const int drawn = gPrimCount - (PRIM_QUADS_PER_FRAME - room);
    EXPECT_EQ(drawn, room < 128 ? room : 128) << room;
    EXPECT_EQ(gPrimQuadsRefused, room < 128 ? 128 - room : 0) << room;
    EXPECT_LE(gPrimCount, PRIM_QUADS_PER_FRAME);
  }
  // Switching buffers clears the refusal count, so each frame counts only its own.
  SwitchDisplayBuffer();
  EXPECT_EQ(gPrimQuadsRefused, 0) << "the refusals are the frame's";
}

TEST(KS_EDITION_NAME(EffectRoutines), BoltRibbonFromAPointToItselfAndItsDefaults) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0\n")) << f.Error();
  StartCaptureFrame();
  SetUpCaptureCamera(400);
  LoadDemoEffectPictures();
  GameObject o{};
  MovingPiece* m = ObjectView<MovingPiece>(&o);
  // The ribbon's end point, held in velocity, equals its start, so it runs from a point to itself.
  // It still draws all 8 quads.
  o.x = m->velocity[0] = 40;
  o.y = m->velocity[1] = 64;
  o.z = m->velocity[2] = -30;
  f.Mark();
  DrawBoltRibbon(&o);
  EXPECT_EQ(gPrimCount, 8);
  // The seven inner joints of the 8-quad ribbon each take one random draw.
  EXPECT_EQ(f.Draws(), 7) << "one draw for each inner joint";
  const POLY_FT4& q = gPrimBuffer->prims[0];
  EXPECT_EQ(q.u0, SpriteRect[153].u) << "sprite 0 draws sprite 153";
  EXPECT_EQ(q.v0, SpriteRect[153].v);
  EXPECT_EQ(q.clut, static_cast<u16>(gPaletteCluts[4])) << "palette 0 draws palette 4";

  StartCaptureFrame();
  Drawn(&o)->spriteId = 870;
  Drawn(&o)->palette = 9;
  DrawBoltRibbon(&o);
  EXPECT_EQ(gPrimBuffer->prims[0].u0, SpriteRect[153].u) << "an id past the table draws 153 too";
  EXPECT_EQ(gPrimBuffer->prims[0].clut, static_cast<u16>(gPaletteCluts[9]));
}

// A unit whose frame is opaque everywhere, on a fixture under a capture camera.
struct PatternedUnit {
  BattleFixture f;
  GameObject* unit = nullptr;
  // The fixture has one unit, on a 1x1 view window at the origin, shown with the given sprite
  // frame. Its sprite's texels are overwritten with 1 so that every texel is opaque.
  PatternedUnit(int frame) {
    EXPECT_TRUE(f.Load("0@1\n")) << f.Error();
    StartCaptureFrame();
    SetUpCaptureCamera(300);
    LoadDemoEffectPictures();
    viewColumns = viewRows = 1;
    winOriginX = winOriginZ = 0;
    unit = f.Unit(1)->spriteObject;
    Drawn(unit)->spriteId = static_cast<s16>(frame);
    s32 u, v, w, h;
    GetUnitSpriteRect(unit, &u, &v, &w, &h);
    // 4-bit texels are packed four to a 16-bit VRAM word, so u and the width are divided by 4 and
    // the height is counted inclusively.
    RECT r{static_cast<s16>(u / 4), static_cast<s16>(v), static_cast<s16>((w + 1) / 4), static_cast<s16>(h + 1)};
    // The 64x64 word buffer is static and large enough for the rectangle loaded. 0x1111 sets all
    // four texels of each word to 1.
    static u16 opaque[64 * 64];
    for (u16& word : opaque) word = 0x1111;  // every texel 1
    LoadImage(&r, reinterpret_cast<u32*>(opaque));
    DrawSync(0);
  }
};

// Reads a VRAM word 1024 words per row, from the block at column 576 and row 256 that the
// patterned copy writes.
u16 Cell25Word(int x, int y) { return gVram[(256 + y) * 1024 + 576 + x]; }

TEST(KS_EDITION_NAME(EffectRoutines), PatternedCopyOfAHiddenUnitTakesThePatternScrolledModulo32) {
  PatternedUnit p(5);
  Drawn(p.unit)->hidden = 1;
  // Palette and colour come out as (200, 150, 100), and the first call scrolls by 8.
  PatternCopyParams params{172, 25, 0, 8, 2, 4, 200, 150, 100};
  const s32 mark = QuadMark();
  DrawPatternedCopy(p.unit, &params);
  // Exactly one quad is linked for the copy even though the unit is hidden.
  ASSERT_EQ(gPrimCount, mark + 1) << "a hidden unit still gets its copy";
  const POLY_FT4& q = gPrimBuffer->prims[mark];
  EXPECT_EQ(q.r0, 200);
  EXPECT_EQ(q.g0, 150);
  EXPECT_EQ(q.b0, 100);
  EXPECT_EQ(q.u1 - q.u0, SpriteRect[25].w);
  EXPECT_EQ(Drawn(p.unit)->hidden, 1) << "the unit itself stays hidden";
  u16 scrolled8[8];
  for (int i = 0; i < 8; ++i) scrolled8[i] = Cell25Word(i, i);
  // 40 mod 32 is 8, the first call's scroll, so the diagonal of the block must come out as before.
  // Scroll 0 must differ from it.
  params.scrollY = 40;  // the pattern repeats every 32 texels
  DrawPatternedCopy(p.unit, &params);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Cell25Word(i, i), scrolled8[i]) << i;
  params.scrollY = 0;
  DrawPatternedCopy(p.unit, &params);
  int differ = 0;
  for (int i = 0; i < 8; ++i) differ += Cell25Word(i, i) != scrolled8[i];
  EXPECT_GT(differ, 0) << "scroll 8 moves the pattern";
}

TEST(KS_EDITION_NAME(EffectRoutines), PatternedCopyTakesTheWideShapeForSprites21To30) {
  auto width = [](int frame) {
    PatternedUnit p(frame);
    PatternCopyParams params{172, 25, 0, 0, 0, 4, 128, 128, 128};
    DrawPatternedCopy(p.unit, &params);
    const POLY_FT4& q = gPrimBuffer->prims[gPrimCount - 1];
    return q.x1 - q.x0;
  };
  // Frames 21 to 30 use the wider shape 1; frame 20 still takes shape 0.
  const int narrow = width(5), wide = width(25);
  EXPECT_GT(narrow, 0);
  EXPECT_GT(wide, narrow) << "shape 1 is wider than shape 0";
  EXPECT_EQ(width(20), narrow);
  EXPECT_EQ(width(30), wide);
}

TEST(KS_EDITION_NAME(EffectRoutines), RecolouringTouchesOnlyTheQuadTheCallLinked) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0\n")) << f.Error();
  StartCaptureFrame();
  SetUpCaptureCamera(300);
  viewColumns = viewRows = 1;
  GameObject a{};
  Drawn(&a)->spriteId = 88;
  s32 mark = QuadMark();
  DrawSpriteIfShown(gPrimBuffer->ot, &a, 0);
  // The visible draw linked a quad at the mark, so recolouring finds it and sets it to 50.
  EXPECT_TRUE(RecolourLinkedQuad(mark, 50));
  GameObject hidden = a;
  Drawn(&hidden)->hidden = 1;
  mark = QuadMark();
  DrawSpriteIfShown(gPrimBuffer->ot, &hidden, 0);
  // A hidden sprite links no quad, so recolouring from the new mark finds nothing and leaves quad
  // 0 as it was.
  EXPECT_FALSE(RecolourLinkedQuad(mark, 250, 250, 250)) << "the hidden draw linked nothing";
  ASSERT_EQ(gPrimCount, 1);
  EXPECT_EQ(gPrimBuffer->prims[0].r0, 50) << "the earlier quad keeps its colour";
}

TEST(KS_EDITION_NAME(EffectRoutines), CornersTurnAboutEachAxis) {
  const SVECTOR in[4] = {{100, 0, 0, 7}, {0, 100, 0, 7}, {0, 0, 100, 7}, {-60, 80, -40, 7}};
  struct Case {
    void (*turn)(const SVECTOR*, SVECTOR*, s16);
    s16 angle;
    SVECTOR out[4];
  };
  // (x, y, z); a quarter turn, a half turn and no turn. Z writes neither z
  // nor pad (they keep 99), X and Y copy their axis.
  const Case cases[] = {
      {RotateCornersZ, 1024, {{0, 100, 99, 99}, {-100, 0, 99, 99}, {0, 0, 99, 99}, {-80, -60, 99, 99}}},
      {RotateCornersX, 1024, {{100, 0, 0, 99}, {0, 0, 100, 99}, {0, -100, 0, 99}, {-60, 40, 80, 99}}},
      {RotateCornersY, 1024, {{0, 0, 100, 99}, {0, 100, 0, 99}, {-100, 0, 0, 99}, {40, 80, -60, 99}}},
      {RotateCornersY, 2048, {{-100, 0, 0, 99}, {0, 100, 0, 99}, {0, 0, -100, 99}, {60, 80, 40, 99}}},
      {RotateCornersX, 0, {{100, 0, 0, 99}, {0, 100, 0, 99}, {0, 0, 100, 99}, {-60, 80, -40, 99}}},
  };
  for (const Case& c : cases) {
    SVECTOR out[4];
    // Every output field starts at 99, so a field the turn never writes still reads 99 afterward.
    for (SVECTOR& v : out) v = {99, 99, 99, 99};
    c.turn(in, out, c.angle);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(out[i].vx, c.out[i].vx) << c.angle << " corner " << i;
      EXPECT_EQ(out[i].vy, c.out[i].vy) << c.angle << " corner " << i;
      EXPECT_EQ(out[i].vz, c.out[i].vz) << c.angle << " corner " << i;
      EXPECT_EQ(out[i].pad, 99);
    }
  }
}

TEST(KS_EDITION_NAME(EffectRoutines), TargetListHoldsEveryUnitAndEndsAtItsMark) {
  ClearTargetList();
  int stored = 0;
  while (AppendTarget(static_cast<u8>(stored), static_cast<u8>(stored + 1))) ++stored;
  EXPECT_EQ(stored, BATTLE_UNIT_COUNT) << "a pair for each unit and one more";
  // The end mark follows the last stored pair, at byte 2 * stored.
  EXPECT_EQ(targetList[2 * stored], TARGET_LIST_END);
  u8 a, b;
  for (int i = 0; i < stored; ++i) {
    ASSERT_TRUE(NextTarget(&a, &b));
    EXPECT_EQ(a, i);
    EXPECT_EQ(b, i + 1);
  }
  EXPECT_FALSE(NextTarget(&a, &b));

  BattleFixture f;
  // Each target on the map line is written row then column: 1,2 is column 2, row 1.
  ASSERT_TRUE(f.Load("0 0 0\n0 0 0\ntargets 1,2 0,0\n")) << f.Error();
  int column, row;
  ASSERT_TRUE(TargetEntry(0, &column, &row));
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 1);
  ASSERT_TRUE(TargetEntry(1, &column, &row));
  EXPECT_EQ(column, 0);
  EXPECT_FALSE(TargetEntry(2, &column, &row));
  // A value written after the end mark is never read, because lookups stop at the mark.
  targetList[6] = 1;  // past the end mark: never read
  EXPECT_FALSE(TargetEntry(3, &column, &row));
  // A row beyond the map, and a target without a comma pair, both make the load fail.
  EXPECT_FALSE(f.Load("0 0\ntargets 2,0\n")) << "a tile off the map";
  EXPECT_FALSE(f.Load("0 0\ntargets 0\n"));
  ASSERT_TRUE(f.Load("0 0\n")) << f.Error();
  EXPECT_FALSE(TargetEntry(0, &column, &row)) << "every load starts with an empty list";
}

TEST(KS_EDITION_NAME(EffectRoutines), HolderKeepsFifteenAndEndsOnlyItsOwnKind) {
  BattleFixture f;
  ASSERT_TRUE(f.Load("0\n")) << f.Error();
  // The holder keeps up to 15 effects. EndHeldEffects frees the holder and sets STEP_END on each
  // held effect that is still of the given kind.
  GameObject* holder = SpawnEffectHolder();
  GameObject* kids[16];
  for (GameObject*& k : kids) {
    k = SpawnObject();
    k->kind = KIND_UNIT_GLOW_PULSE;
    k->step = 1;
  }
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(HoldEffect(holder, kids[i]));
  EXPECT_FALSE(HoldEffect(holder, kids[15])) << "room for 15";
  // Kid 3's slot now holds another kind, so it is left running. Kid 15 was never held, so it keeps
  // step 1 too.
  kids[3]->kind = KIND_SPRITE_OBJECT;  // the slot went to something else
  EndHeldEffects(holder, KIND_UNIT_GLOW_PULSE);
  EXPECT_EQ(holder->kind, 0);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(kids[i]->step, i == 3 || i == 15 ? 1 : STEP_END) << i;
}

TEST(KS_EDITION_NAME(EffectRoutines), AHandshakeChildThatCannotRunCompletesTheWait) {
  struct Case {
    const char* what;
    u16 kind;
    bool fillPool;
    bool completes;
  };
  // A child that cannot start, whether from a full pool, a kind with no handler or a kind beyond
  // the table, comes back as a dummy object, with the wait's word set at once.
  const Case cases[] = {{"a child that runs", KIND_BURST_HIT_A, false, false},
                        {"a full pool", KIND_BURST_HIT_A, true, true},
                        {"a kind without a handler", 143, false, true},
                        {"a kind past the table", 900, false, true}};
  for (const Case& c : cases) {
    BattleFixture f;
    ASSERT_TRUE(f.Load("0@1\n")) << f.Error();
    if (c.fillPool)
      while (CountFreeObjects() > 0) SpawnObject()->kind = KIND_SPRITE_OBJECT;
    effectDone = 0;
    GameObject* child = SpawnHandshakeChildOnTile(0, 0, c.kind, &effectDone, 1u);
    EXPECT_EQ(effectDone, c.completes ? 1u : 0u) << c.what;
    EXPECT_EQ(IsDummyObject(child), c.completes) << c.what;
    if (!c.completes) EXPECT_EQ(child->kind, c.kind) << c.what;
    // A byte-wide word is completed the same way.
    cameraCue = 0;
    // The byte-wide form writes its given value, 100, just as the u32 form writes 1.
    SpawnHandshakeChild(f.Unit(1)->spriteObject, c.kind, &cameraCue, static_cast<u8>(100));
    EXPECT_EQ(cameraCue, c.completes ? 100 : 0) << c.what;
  }
}

}  // namespace
}  // namespace KS_EDITION_NS
