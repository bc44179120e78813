// Unit copies: how long each runs and whether it leaves its unit shown, the
// hidden flag as the handshake that ends a glow early, the tile glow that
// follows whoever stands on its tile and ends on the transformation's word,
// and the colour bytes that wrap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/stage/stage_grids.h"
#include "logic/core/game_state.h"
#include "logic/core/object_views.h"
#include "logic/effects/glow_family.h"
#include "logic/effects/light_bands.h"
#include "tests/logic/effects/effect_test_scene.h"

namespace KS_EDITION_NS {
namespace {

constexpr const char* kCopyUnits =
    "0 0 0 0 0\n"
    "0 0 0 0 0\n"
    "0 0 0@1 0 0@2\n"
    "0 0 0 0 0\n"
    "0 0 0 0 0\n";

// Moves unit `id` from its tile to (row, column), as the unit map object does.
void MoveUnit(EffectScene& s, int id, int row, int column) {
  GameObject* sprite = s.Unit(id);
  const int fromRow = sprite->z >> 8, fromColumn = sprite->x >> 8;
  u8* from = &gTileUnitMap[fromRow * 130 + fromColumn * 2];
  u8* to = &gTileUnitMap[row * 130 + column * 2];
  to[0] = from[0], to[1] = from[1];
  from[0] = from[1] = 0;
  sprite->x = static_cast<s16>(column * 256 + 128);
  sprite->z = static_cast<s16>(row * 256 + 128);
}

TEST(KS_EDITION_NAME(UnitCopyEffects), EachCopyRunsItsLengthAndLeavesTheUnitAsItsRowSays) {
  struct Case {
    u16 kind;
    int frames;  // the frame it ends on
    bool shown;  // the unit shown after it
  };
  const Case cases[] = {
      {KIND_SHIMMER_GLOW, 256, true},   {KIND_SHIMMER_GLOW_C, 256, true}, {KIND_TILE_SHIMMER_GLOW, 256, true},
      {KIND_PATTERN_PULSE, 256, true},  {KIND_GHOST_FADE_IN, 110, true},  {KIND_GHOST_BURST, 34, true},
      {KIND_LIGHT_FADE_OUT, 32, false}, {KIND_LIGHT_FADE_IN, 32, true},   {KIND_GLIDE_COPY_B, 64, false},
      {KIND_GLIDE_COPY_A, 64, false},   {KIND_BLEND_ON, 1, true},
  };
  for (const Case& c : cases) {
    EffectScene s(EffectScene::Kind(c.kind), kCopyUnits);
    EXPECT_EQ(s.RunToEnd(400), c.frames) << c.kind;
    if (c.frames > 1) EXPECT_EQ(s.Frame(c.frames - 1).hidden, 1) << c.kind;
    EXPECT_EQ(Drawn(s.Unit(1))->hidden, c.shown ? 0 : 1) << c.kind;
    for (const EffectFrame& f : s.Frames()) EXPECT_EQ(f.done, 0u) << c.kind << " never touches the handshake";
  }
}

TEST(KS_EDITION_NAME(UnitCopyEffects), ACountdownOfOneDrawsOnceAndEnds) {
  EffectRunOptions o = EffectScene::Kind(KIND_SHIMMER_GLOW);
  o.fields = {{"countdown", 1}};
  EffectScene s(o, kCopyUnits);
  EXPECT_EQ(s.RunToEnd(10), 1);
  EXPECT_EQ(s.Frame(1).quads, 1);
  EXPECT_EQ(Drawn(s.Unit(1))->hidden, 0);
}

TEST(KS_EDITION_NAME(UnitCopyEffects), ShowingTheUnitEndsTheGlowsThatWaitOnIt) {
  struct Case {
    u16 kind;
    int ends;  // frames after the unit was shown at frame 10
  };
  const Case cases[] = {{KIND_SHIMMER_GLOW, 1}, {KIND_TILE_SHIMMER_GLOW, 1}, {KIND_TINTED_FREEZE, 1},
                        {KIND_PULSE_COPY, 17}};
  for (const Case& c : cases) {
    EffectScene s(EffectScene::Kind(c.kind), kCopyUnits);
    s.Run(10);
    EXPECT_EQ(Drawn(s.Unit(1))->hidden, 1) << c.kind;
    Drawn(s.Unit(1))->hidden = 0;
    EXPECT_EQ(s.RunToEnd(100), 10 + c.ends) << c.kind;
    EXPECT_EQ(Drawn(s.Unit(1))->hidden, 0) << c.kind;
  }
}

TEST(KS_EDITION_NAME(UnitCopyEffects), TheTileGlowKeepsTheUnitThatLeftUntilAnotherArrives) {
  EffectScene s(EffectScene::Kind(KIND_TRANSFORMATION), kCopyUnits);
  gState.transformDone = 0;
  s.Run(5);
  MoveUnit(s, 1, 0, 2);  // unit 1 walks off the tile
  s.Run(5);
  EXPECT_EQ(Drawn(s.Unit(1))->hidden, 1) << "it keeps glowing";
  EXPECT_GT(s.Frame(10).quads, 0);
  MoveUnit(s, 2, 2, 2);  // unit 2 steps onto the glowing tile
  s.Run(1);
  EXPECT_EQ(Drawn(s.Unit(1))->hidden, 0);
  EXPECT_EQ(Drawn(s.Unit(2))->hidden, 1);
  s.Run(20);
  EXPECT_TRUE(s.FramesWith("end").empty()) << "only the transformation's word ends it";
  gState.transformDone = 1;
  s.Run(1);
  EXPECT_EQ(s.FramesWith("end"), std::vector<int>{32});
  EXPECT_EQ(Drawn(s.Unit(2))->hidden, 0);
}

TEST(KS_EDITION_NAME(UnitCopyEffects), ThePatternPulsesColourByteWraps) {
  EffectScene s(EffectScene::Kind(KIND_PATTERN_PULSE), kCopyUnits);
  struct Case {
    int frame;
    int copy, ghost;
  };
  // Frame 1 uses a full turn (0); frame 2 counter 255; frame 65 counter 192.
  for (const Case& c : {Case{1, 0, 128}, Case{2, 249, 135}, Case{65, 1, 127}}) {
    s.Run(c.frame - static_cast<int>(s.Frames().size()));
    ASSERT_EQ(gPrimCount, 2) << c.frame;
    EXPECT_EQ(gPrimBuffer->prims[0].r0, c.copy) << c.frame;
    EXPECT_EQ(gPrimBuffer->prims[1].r0, c.ghost) << c.frame;
  }
}

TEST(KS_EDITION_NAME(UnitCopyEffects), TheAuraStartsItsSparkRingAndIdlesAfterItsLastFrame) {
  EffectScene s(EffectScene::Kind(KIND_PATTERN_AURA), kCopyUnits);
  s.Run(1);
  const GameObject* ring = nullptr;
  for (const GameObject& o : ObjectPool)
    if (o.kind == KIND_ORBITING_RINGS) ring = &o;
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ObjectView<LinkedEffect>(ring)->link, s.Unit(1)) << "the rings circle the same unit";
  s.Run(513);
  EXPECT_EQ(s.FramesWith("spawn " + std::to_string(KIND_ORBITING_RINGS)), std::vector<int>{1});
  EXPECT_EQ(s.Frame(512).hidden, 0);
  EXPECT_EQ(s.Frame(511).hidden, 1);
  EXPECT_TRUE(s.FramesWith("end").empty()) << "freed only by kind";
}

}  // namespace
}  // namespace KS_EDITION_NS
