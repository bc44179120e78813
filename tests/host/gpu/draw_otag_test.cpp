/*
 * Tests DrawOTag's ordering-table walk by installing, in gRasterSink, two recorders that copy each
 * polygon and fill call into gCalls and count it in gCallCount. Each test builds primitives, links
 * them with AddPrim, walks the table and checks what reached the sink: vertices and texture
 * coordinates, colour, tpage, clut, the abr each kind takes, and the target state from the draw
 * environment and DR_MODE. The remaining tests cover links that cannot be followed, a cyclic chain
 * and a full token registry, where the walk drops the rest of the table and reports on stderr.
 */
#include "tests/host/gpu/gpu_test.h"

#include <cstring>
#include <string>
#include <vector>

#include "host/gpu/libgpu.h"
#include "host/gpu/raster.h"

namespace KS_EDITION_NS {
namespace {

// What the walker handed to the rasteriser.
struct DrawCall {
  // Set for a fill call: v stays zeroed and x, y, w, h hold the rectangle; polygon calls leave
  // those four at zero, and fills leave the texture and blend fields at zero.
  bool fill;
  RasterTarget target;
  RasterVertex v[4];
  s32 x, y, w, h;
  s32 r, g, b, textured, tpage, clut, semi, abr;
};
std::vector<DrawCall> gCalls;
// Counts every sink call even when gKeepCalls is false, so the cycle tests can count a million
// calls without storing them.
u64 gCallCount = 0;
bool gKeepCalls = true;

// Copies the target and all four vertices by value so the tests can read them after DrawOTag has
// returned.
void RecordPolygon(const RasterTarget* t, const RasterVertex* v0, const RasterVertex* v1, const RasterVertex* v2,
                   const RasterVertex* v3, s32 r, s32 g, s32 b, s32 textured, s32 tpage, s32 clut, s32 semi,
                   s32 abr) {
  gCallCount++;
  if (gKeepCalls) gCalls.push_back({false, *t, {*v0, *v1, *v2, *v3}, 0, 0, 0, 0, r, g, b, textured, tpage, clut, semi, abr});
}

void RecordFill(const RasterTarget* t, s32 x, s32 y, s32 w, s32 h, s32 r, s32 g, s32 b) {
  gCallCount++;
  if (gKeepCalls) gCalls.push_back({true, *t, {}, x, y, w, h, r, g, b, 0, 0, 0, 0, 0});
}

class KS_EDITION_NAME(DrawOTag) : public testing::Test {
 protected:
  void SetUp() override {
    // Routes every rasteriser call to the recorders; the draw environment put next sets the clip,
    // offset and dither that the recorded targets carry.
    gRasterSink = {RecordPolygon, RecordFill};
    DRAWENV env;
    SetDefDrawEnv(&env, 0, 16, 320, 240);
    PutDrawEnv(&env);
    ClearOTag(ot, 16);
  }
  OtToken ot[16];
};

// The last parameter is the vertex's v coordinate; exact comparison holds because every expected
// value here is a whole number.
void ExpectVertex(const RasterVertex& v, double x, double y, double u, double w) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.u, u);
  EXPECT_EQ(v.v, w);
}

TEST_F(KS_EDITION_NAME(DrawOTag), DecodesEachKindWithItsState) {
  POLY_F4 f;
  SetPolyF4(&f);
  f.r0 = 10, f.g0 = 20, f.b0 = 30;
  f.x0 = 1, f.y0 = 2, f.x1 = 3, f.y1 = 4, f.x2 = 5, f.y2 = 6, f.x3 = 7, f.y3 = 8;
  POLY_FT4 t;
  SetPolyFT4(&t);
  t.r0 = t.g0 = t.b0 = 128;
  t.x0 = -1, t.y0 = -2, t.u0 = 1, t.v0 = 2, t.clut = 0x7800;
  t.x1 = 9, t.y1 = -2, t.u1 = 11, t.v1 = 2, t.tpage = GetTPage(1, 3, 640, 0);
  t.x2 = -1, t.y2 = 8, t.u2 = 1, t.v2 = 12;
  t.x3 = 9, t.y3 = 8, t.u3 = 11, t.v3 = 12;
  SPRT s;
  SetSprt(&s);
  s.x0 = 10, s.y0 = 20, s.u0 = 250, s.v0 = 0, s.clut = 0x1234, s.w = 16, s.h = 8;
  TILE tile;
  SetTile(&tile);
  tile.x0 = 4, tile.y0 = 5, tile.w = 6, tile.h = 7, tile.r0 = 1, tile.g0 = 2, tile.b0 = 3;
  DR_MODE mode;
  const RECT window = {8, 16, 64, 32};
  // Second argument 0 and third 1 give tg.dither 1 below; the window {8, 16, 64, 32} gives offsets
  // 8/8 = 1 and 16/8 = 2 and masks (256 - 64)/8 = 24 and (256 - 32)/8 = 28.
  SetDrawMode(&mode, 0, 1, GetTPage(0, 2, 128, 256), &window);
  // Walk order: mode, f, t, s, tile (later AddPrim at one entry comes first).
  AddPrim(&ot[3], &tile);
  AddPrim(&ot[3], &s);
  AddPrim(&ot[2], &t);
  AddPrim(&ot[1], &f);
  AddPrim(&ot[1], &mode);
  DrawOTag(ot);

  ASSERT_EQ(gCalls.size(), 4u);
  // The DR_MODE, walked first, sets the draw mode that the untextured quad and the sprite then
  // use.
  EXPECT_EQ(gDrawMode.tpage, GetTPage(0, 2, 128, 256));
  EXPECT_EQ(gDrawMode.abr, 2);
  const RasterTarget& tg = gCalls[0].target;
  EXPECT_EQ(tg.clipX, 0);
  EXPECT_EQ(tg.clipY, 16);
  EXPECT_EQ(tg.clipW, 320);
  EXPECT_EQ(tg.clipH, 240);
  EXPECT_EQ(tg.offsetX, 0);
  EXPECT_EQ(tg.offsetY, 16);
  EXPECT_EQ(tg.dither, 1);
  EXPECT_EQ(tg.windowMaskX, 24);
  EXPECT_EQ(tg.windowMaskY, 28);
  EXPECT_EQ(tg.windowOffsetX, 1);
  EXPECT_EQ(tg.windowOffsetY, 2);
  EXPECT_EQ(tg.hires, 0);
  EXPECT_EQ(tg.scale, 1);

  const DrawCall& cf = gCalls[0];
  EXPECT_FALSE(cf.fill);
  ExpectVertex(cf.v[3], 7, 8, 0, 0);
  EXPECT_EQ(cf.r, 10);
  EXPECT_EQ(cf.b, 30);
  EXPECT_EQ(cf.textured, 0);
  EXPECT_EQ(cf.tpage, 0);
  EXPECT_EQ(cf.abr, 2);  // a flat quad blends with the draw mode's abr

  const DrawCall& ct = gCalls[1];
  ExpectVertex(ct.v[0], -1, -2, 1, 2);
  ExpectVertex(ct.v[1], 9, -2, 11, 2);
  ExpectVertex(ct.v[2], -1, 8, 1, 12);
  ExpectVertex(ct.v[3], 9, 8, 11, 12);
  EXPECT_EQ(ct.textured, 1);
  EXPECT_EQ(ct.tpage, t.tpage);
  EXPECT_EQ(ct.clut, 0x7800);
  EXPECT_EQ(ct.abr, 3);  // a textured quad blends with its own tpage's abr

  const DrawCall& cs = gCalls[2];
  ExpectVertex(cs.v[0], 10, 20, 250, 0);
  ExpectVertex(cs.v[1], 26, 20, 266, 0);  // u0 + w is not cut to 8 bits
  ExpectVertex(cs.v[2], 10, 28, 250, 8);
  ExpectVertex(cs.v[3], 26, 28, 266, 8);
  // A sprite has no tpage of its own and draws with the draw mode's page and abr.
  EXPECT_EQ(cs.tpage, static_cast<s32>(gDrawMode.tpage));
  EXPECT_EQ(cs.clut, 0x1234);
  EXPECT_EQ(cs.abr, 2);

  const DrawCall& cr = gCalls[3];
  EXPECT_TRUE(cr.fill);
  EXPECT_EQ(cr.x, 4);
  EXPECT_EQ(cr.y, 5);
  EXPECT_EQ(cr.w, 6);
  EXPECT_EQ(cr.h, 7);
  EXPECT_EQ(cr.g, 2);
  EXPECT_EQ(gGpuFrame, 1u);
}

struct KindCase {
  u8 code;
  bool drawn;
  s32 semi;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << "code " << int(c.code); }

class KS_EDITION_NAME(DrawOTagKindByte) : public testing::TestWithParam<KindCase> {
 protected:
  void SetUp() override { gRasterSink = {RecordPolygon, RecordFill}; }
};

TEST_P(KS_EDITION_NAME(DrawOTagKindByte), DecodesTheKindByte) {
  const KindCase& c = GetParam();
  OtToken ot[2];
  ClearOTag(ot, 2);
  POLY_FT4 q{};
  q.code = c.code;
  q.tpage = GetTPage(0, 1, 0, 0);
  AddPrim(&ot[0], &q);
  DrawOTag(ot);
  // A refused code reaches neither recorder.
  ASSERT_EQ(gCalls.size(), c.drawn ? 1u : 0u);
  if (c.drawn) {
    EXPECT_EQ(gCalls[0].textured, 1);
    EXPECT_EQ(gCalls[0].semi, c.semi);
    // abr comes from q's own tpage, GetTPage(0, 1, 0, 0).
    EXPECT_EQ(gCalls[0].abr, 1);
  }
}

// Two encodings reach the textured-quad path: the kind 0x02 with 0x80 as its semi-transparency
// bit, and 0x2c with 0x02 as its semi-transparency bit; 0x2c or 0x2e with 0x01 or 0x80 added, and
// the codes 0x00, 0x80, 0x06 and 0x7f, draw nothing.
KS_INSTANTIATE_TEST_SUITE_P(Cases, KS_EDITION_NAME(DrawOTagKindByte),
                         testing::Values(KindCase{0x02, true, 0}, KindCase{0x82, true, 1}, KindCase{0x2c, true, 0},
                                         KindCase{0x2e, true, 1}, KindCase{0x2d, false, 0}, KindCase{0x2f, false, 0},
                                         KindCase{0xac, false, 0}, KindCase{0xae, false, 0}, KindCase{0x00, false, 0},
                                         KindCase{0x80, false, 0}, KindCase{0x06, false, 0},
                                         KindCase{0x7f, false, 0}));

TEST_F(KS_EDITION_NAME(DrawOTag), SemiTransparentFlatQuadAndTile) {
  POLY_F4 f{};
  SetPolyF4(&f);
  SetSemiTrans(&f, 1);
  TILE t{};
  SetTile(&t);
  SetSemiTrans(&t, 1);
  AddPrim(&ot[0], &t);
  // f is linked last so it is walked first; the tile, also semi-transparent, follows as a fill
  // call.
  AddPrim(&ot[0], &f);
  DrawOTag(ot);
  ASSERT_EQ(gCalls.size(), 2u);
  EXPECT_EQ(gCalls[0].semi, 1);
  EXPECT_TRUE(gCalls[1].fill);
}

TEST_F(KS_EDITION_NAME(DrawOTag), DrawModeWithoutWindowBitKeepsTheWindow) {
  DR_MODE a, b;
  const RECT window = {8, 8, 128, 128};
  SetDrawMode(&a, 0, 1, GetTPage(2, 1, 0, 0), &window);
  SetDrawMode(&b, 0, 0, GetTPage(1, 3, 64, 0), nullptr);
  // a, added last, is walked first and sets the window; b has no window bit, so it replaces tpage,
  // abr and dither but keeps a's masks (256 - 128)/8 = 16 and offsets 8/8 = 1.
  AddPrim(&ot[0], &b);
  AddPrim(&ot[0], &a);
  DrawOTag(ot);
  EXPECT_EQ(gDrawMode.tpage, GetTPage(1, 3, 64, 0));
  EXPECT_EQ(gDrawMode.abr, 3);
  EXPECT_EQ(gDrawMode.dither, 0);
  EXPECT_EQ(gDrawMode.windowMaskX, 16);
  EXPECT_EQ(gDrawMode.windowMaskY, 16);
  EXPECT_EQ(gDrawMode.windowOffsetX, 1);
  EXPECT_EQ(gDrawMode.windowOffsetY, 1);
}

TEST_F(KS_EDITION_NAME(DrawOTag), EmptyTablesAndZeroLinksStillEndTheFrame) {
  static OtToken big[1024];
  ClearOTag(big, 1024);
  DrawOTag(big);
  // A lone zero token is an empty chain; gGpuFrame still advances once per DrawOTag call, giving
  // 2.
  OtToken zero = 0;
  DrawOTag(&zero);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(gGpuFrame, 2u);
}

TEST_F(KS_EDITION_NAME(DrawOTag), InvalidLinkAbortsOnceWithAMessage) {
  TILE a{}, b{};
  SetTile(&a);
  SetTile(&b);
  AddPrim(&ot[4], &b);
  AddPrim(&ot[2], &a);
  a.tag = 70000;  // as if a raw pointer had been written into the tag
  testing::internal::CaptureStderr();
  DrawOTag(ot);
  // The second walk hits the same bad link but prints nothing more: the message appears once,
  // while each frame still draws a before stopping.
  DrawOTag(ot);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "[libgpu] OT walk aborted: link 70000 is not a valid token (raw pointer written to a tag?). Everything "
            "after this point in the ordering table is being DROPPED.\n");
  EXPECT_EQ(gCalls.size(), 2u);  // `a` in each frame, never `b`
}

TEST_F(KS_EDITION_NAME(DrawOTag), TokenWithANullSlotIsInvalid) {
  TILE a{};
  SetTile(&a);
  AddPrim(&ot[1], &a);
  // Empties the registry slot of the token ot[1] received for a, so the walk cannot resolve it and
  // stops before drawing anything.
  gOtTokenRegistry.ptr[ot[1]] = nullptr;
  testing::internal::CaptureStderr();
  DrawOTag(ot);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("OT walk aborted"), std::string::npos);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(KS_EDITION_NAME(DrawOTag), CycleGuardStopsAfterAMillionAndOneSteps) {
  POLY_F4 a{}, b{};
  SetPolyF4(&a);
  SetPolyF4(&b);
  PC_OtTokenReset();
  const OtToken ta = PC_OtTokenNew(&a, kOtPrimitive);
  const OtToken tb = PC_OtTokenNew(&b, kOtPrimitive);
  // a and b link to each other, so no zero link is ever reached and only the step guard ends the
  // walk; each step rasterises one quad, and with gKeepCalls off those calls are counted but not
  // stored.
  a.tag = tb;
  b.tag = ta;
  OtToken head = ta;
  gKeepCalls = false;
  testing::internal::CaptureStderr();
  DrawOTag(&head);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(gCallCount, 1000001u);
  const std::string first =
      "[libgpu] OT walk exceeded 1M steps -- CYCLIC ordering table; dropping the rest of the frame. Chain tail:\n";
  ASSERT_EQ(err.compare(0, first.size(), first), 0) << err;
  // 1,000,001 steps end after `a`, so the tail starts at `b` and alternates.
  std::vector<std::string> lines;
  for (size_t pos = first.size(), nl; (nl = err.find('\n', pos)) != std::string::npos; pos = nl + 1)
    lines.push_back(err.substr(pos, nl - pos));
  // Twelve tail lines follow the header; alternating from b at index 0, index 11 is a.
  ASSERT_EQ(lines.size(), 12u);
  char expect[128];
  snprintf(expect, sizeof expect, "  tok=%u prim addr=%p type=0x01 code=0x01", tb, static_cast<void*>(&b));
  EXPECT_EQ(lines[0], expect);
  snprintf(expect, sizeof expect, "  tok=%u prim addr=%p type=0x01 code=0x01", ta, static_cast<void*>(&a));
  EXPECT_EQ(lines[11], expect);

  // A second walk of the same cycle prints nothing, yet the guard again lets 1,000,001 steps
  // through.
  testing::internal::CaptureStderr();
  DrawOTag(&head);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(gCallCount, 2000002u);
}

TEST_F(KS_EDITION_NAME(DrawOTag), CycleTailEndsAtAnUnresolvedToken) {
  OtToken entry = 0;
  PC_OtTokenReset();
  const OtToken te = PC_OtTokenNew(&entry, kOtTableEntry);
  entry = te;  // a table entry that links to itself
  OtToken head = te;
  gKeepCalls = false;
  testing::internal::CaptureStderr();
  DrawOTag(&head);
  const std::string err = testing::internal::GetCapturedStderr();
  // The self-linked entry is never a primitive, so nothing is drawn; its tail line names it a
  // bucket with type and code zero.
  EXPECT_EQ(gCallCount, 0u);
  char expect[128];
  snprintf(expect, sizeof expect, "  tok=%u bucket addr=%p type=0x00 code=0x00\n", te, static_cast<void*>(&entry));
  EXPECT_NE(err.find(expect), std::string::npos) << err;
}

TEST_F(KS_EDITION_NAME(DrawOTag), FullRegistryDropsTheRestOfTheTable) {
  TILE a{}, b{};
  SetTile(&a);
  SetTile(&b);
  AddPrim(&ot[1], &a);
  static int item;
  while (gOtTokenRegistry.count < PC_OT_MAX_TOKENS - 1) PC_OtTokenNew(&item, kOtPrimitive);
  testing::internal::CaptureStderr();
  AddPrim(&ot[1], &b);  // no token: entry 1 now ends the chain
  // Whatever AddPrim writes to stderr is captured and discarded.
  testing::internal::GetCapturedStderr();
  DrawOTag(ot);
  // a is lost as well, since entry 1 no longer links to it.
  EXPECT_TRUE(gCalls.empty());
}

}  // namespace
}  // namespace KS_EDITION_NS
