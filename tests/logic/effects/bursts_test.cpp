// Flash-and-mote bursts: when each kind hands back the wait, when the unit
// shows again, which palette the copies take, the motes' own colours, the
// shapes the dissolve borrows, and the glow pulse held until released.
#include <gtest/gtest.h>

#include <cstring>

#include "logic/core/object_views.h"
#include "logic/effects/bursts.h"
#include "logic/effects/effect_common.h"
#include "logic/core/effect_handshake.h"
#include "logic/render/sprite_projection.h"
#include "logic/render/sprite_tables.h"
#include "logic/text/unit_popup.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

// Each row pairs a burst kind with the call on which it writes 1 to effectDone and is freed.
// RunToEnd's count and the first frame that reports done must agree, so the wait is answered on
// the very call that ends the object. The hit kinds show their unit again from call 31; the defeat
// kinds keep it hidden to the end, so FirstFrame finds no such frame and gives -1.
TEST(KS_EDITION_NAME(EffectBursts), EachKindEndsTheWaitOnItsCallAndShowsOrKeepsTheUnit) {
  struct Case {
    u16 kind;
    int done;    // the call that sets effectDone 1 and frees it
    bool shown;  // the unit shows again from call 31
  };
  const Case cases[] = {{KIND_BURST_HIT_A, 61, true},     {KIND_BURST_DEFEAT_A, 75, false},
                        {KIND_BURST_HIT_B, 61, true},     {KIND_BURST_DEFEAT_B, 78, false},
                        {KIND_BURST_HIT_C, 61, true},     {KIND_BURST_DEFEAT_C, 78, false},
                        {KIND_BURST_HIT_D, 61, true},     {KIND_BURST_DEFEAT_D, 78, false}};
  for (const Case& c : cases) {
    EffectScene s(EffectScene::Kind(c.kind));
    EXPECT_EQ(s.RunToEnd(200), c.done) << c.kind;
    EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.done == 1; }), c.done) << c.kind;
    EXPECT_EQ(s.FirstFrame([](const EffectFrame& f) { return f.hidden == 0; }), c.shown ? 31 : -1) << c.kind;
    // Every kind, hit or defeat, spawns the second popup exactly once, on call 31, the same call
    // on which a hit kind shows its unit.
    EXPECT_EQ(s.FramesWith("spawn " + std::to_string(KIND_UNIT_POPUP_SECOND)), std::vector<int>{31}) << c.kind;
    // The unit is hidden from the first call onward, so the later show on call 31 is a change the
    // burst makes itself.
    EXPECT_EQ(s.Frame(1).hidden, 1) << c.kind;
  }
}

TEST(KS_EDITION_NAME(EffectBursts), TheEmitterThrowsThirtyMotesAndTheirDrawsComeFirst) {
  EffectScene s(EffectScene::Kind(KIND_BURST_HIT_A));
  s.Run(61);
  const std::vector<int> motes = s.FramesWith("spawn " + std::to_string(KIND_COLUMN_MOTE_A));
  ASSERT_EQ(motes.size(), 30u);
  EXPECT_EQ(motes.front(), 1);
  EXPECT_EQ(motes.back(), 30);
  // By call 30 all thirty motes are alive and each makes two random draws, so there are 60. The
  // count is still 60 on call 61.
  EXPECT_EQ(s.Frame(30).draws, 60) << "two draws a mote";
  EXPECT_EQ(s.Frame(61).draws, 60);
  // On call 1 the only quad belongs to the mote spawned that call. From call 2 the two copies
  // appear beside the motes.
  EXPECT_EQ(s.Frame(1).quads, 1) << "the burst draws nothing on its first call; the first mote does";
  EXPECT_EQ(s.Frame(2).quads, 4) << "two copies and two motes";
}

// The CLUT words of the quads the frame took, after the prefill.
std::vector<u16> Cluts(int from) {
  std::vector<u16> out;
  for (const POLY_FT4* q : QuadsFrom(from)) out.push_back(q->clut);
  return out;
}

// A non-zero palette from the spawner is used as given (4 stays 4, 9 stays 9). Palette 0 falls
// back to the kind's own style: 8 for HIT_B, 3 for HIT_A.
TEST(KS_EDITION_NAME(EffectBursts), CopiesTakeTheGivenPaletteOrTheStylesAndMotesOfKind801TheirOwn) {
  struct Case {
    u16 kind;
    int palette;   // given by the spawner
    int expected;  // the copies'
  };
  const Case cases[] = {{KIND_BURST_HIT_B, 4, 4}, {KIND_BURST_HIT_B, 0, 8}, {KIND_BURST_HIT_A, 0, 3},
                        {KIND_BURST_HIT_C, 9, 9}};
  for (const Case& c : cases) {
    EffectRunOptions o = EffectScene::Kind(c.kind);
    o.fields = {{"palette", c.palette}};
    EffectScene s(o);
    // Two calls, because call 1 draws only the first mote; call 2 is the first to hold both
    // copies.
    s.Run(2);
    // Frame 2: copy 1, copy 2, then the two motes.
    const std::vector<u16> cluts = Cluts(0);
    ASSERT_EQ(cluts.size(), 4u) << c.kind;
    EXPECT_EQ(cluts[0], static_cast<u16>(gPaletteCluts[c.expected])) << c.kind;
    EXPECT_EQ(cluts[1], static_cast<u16>(gPaletteCluts[c.expected])) << c.kind;
    // Only HIT_A's motes take sprite 105's own CLUT. The other kinds' motes reuse the copies'
    // palette, so cluts[0] is the expected value.
    const u16 mote = c.kind == KIND_BURST_HIT_A ? static_cast<u16>(gSpriteCluts[105]) : cluts[0];
    EXPECT_EQ(cluts[2], mote) << c.kind << ": kind 801 draws its sprite's own palette";
    // The third quad, the first mote, is drawn semi-transparent.
    EXPECT_EQ(gPrimBuffer->prims[2].code, CODE_TEXTURED_QUAD_SEMI) << c.kind;
  }
}

// The dissolve may reshape SpriteShapes 0 to 2 while it draws. It must put them back by the end of
// each call, so they are compared with a copy taken before the run.
TEST(KS_EDITION_NAME(EffectBursts), TheDissolveGivesTheUnitShapesBack) {
  EffectScene s(EffectScene::Kind(KIND_BURST_DEFEAT_B));
  SpriteShape before[3];
  for (int k = 0; k < 3; ++k) before[k] = *SpriteShapes[k];
  // 61 calls bring the effect to its dissolve phase. 61 plus the 17 calls below gives 78, the call
  // on which DEFEAT_B ends in the first test.
  s.Run(61);
  int widths[17] = {};
  for (int call = 0; call < 17; ++call) {
    s.Run();
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(std::memcmp(SpriteShapes[k], &before[k], sizeof before[k]), 0) << "call " << call << " shape " << k;
    const POLY_FT4& copy = gPrimBuffer->prims[0];
    // The first quad's top-edge width tracks the dissolve's shape: wider by call 5, narrower than
    // at the start by call 14.
    widths[call] = copy.x1 - copy.x0;
  }
  EXPECT_TRUE(s.Runner().Ended());
  EXPECT_GT(widths[5], widths[0]) << "it bulges";
  EXPECT_LT(widths[14], widths[0]) << "then narrows";
}

TEST(KS_EDITION_NAME(EffectBursts), NoUnitOnTheTileEndsAtOnce) {
  for (u16 kind : {KIND_BURST_HIT_A, KIND_BURST_DEFEAT_A, KIND_UNIT_GLOW_PULSE}) {
    EffectRunOptions o = EffectScene::Kind(kind);
    // Row and column 0 hold no unit in the test scene, so each kind finds nothing to act on.
    o.row = o.column = 0;
    EffectScene s(o);
    EXPECT_EQ(s.RunToEnd(10), 1) << kind;
    // With no unit, the bursts still answer the wait on their one call, but the glow pulse leaves
    // effectDone at 0.
    EXPECT_EQ(s.Frame(1).done, kind == KIND_UNIT_GLOW_PULSE ? 0u : 1u) << kind;
    EXPECT_EQ(s.Frame(1).quads, 0) << kind;
  }
}

TEST(KS_EDITION_NAME(EffectBursts), GlowPulseHoldsUntilReleasedAndTakesItsDefaults) {
  EffectRunOptions o = EffectScene::Kind(KIND_UNIT_GLOW_PULSE);
  // The only way the pulse ends is the scripted STEP_END on call 200. Until then it keeps the unit
  // hidden.
  o.steps = {{200, KIND_UNIT_GLOW_PULSE, STEP_END}};
  EffectScene s(o);
  s.Run(199);
  EXPECT_FALSE(s.Runner().Ended());
  EXPECT_EQ(s.Frame(199).hidden, 1);
  EXPECT_EQ(s.Frame(199).done, 0u) << "it never answers the wait";
  const BurstEffect* g = ObjectView<BurstEffect>(s.Runner().Root());
  // Palette 3 and a pulse step of 16 are the defaults, because the test gives no fields.
  EXPECT_EQ(g->palette, 3);
  EXPECT_EQ(g->pulseStep, 16);
  EXPECT_EQ(Cluts(0).at(0), static_cast<u16>(gPaletteCluts[3]));
  // Brightness 128 after the set-up call, then 16 a call: the first copy
  // (additive, in 128 - b) and the unit's own in b.
  EXPECT_EQ(s.Frame(2).quads, 2);
  // The 200th call takes the scripted end: the pulse is freed and the unit shows again on that
  // same call.
  s.Run();
  EXPECT_TRUE(s.Runner().Ended());
  EXPECT_EQ(s.Frame(200).hidden, 0);
}

}  // namespace
}  // namespace KS_EDITION_NS
