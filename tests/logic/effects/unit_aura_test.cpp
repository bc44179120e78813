// The unit aura: the unit shown plainly for the aura's frames while sprays
// burst into sparks and drops; the drops' sparkle before they fall; the
// spark's own rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/stage/stage_grids.h"
#include "logic/effects/effect_common.h"
#include "logic/effects/small_particles.h"
#include "logic/effects/unit_aura.h"
#include "tests/logic/effects/particle_fixture.h"

namespace KS_EDITION_NS {
namespace {

int Count(const EffectScene& s, const char* event) { return static_cast<int>(s.FramesWith(event).size()); }

TEST(KS_EDITION_NAME(SprayEffects), AuraHidesTheUnitForItsFramesAndSpraysEveryFourth) {
  struct Case {
    int given, frames, sprays;
  };
  for (const Case& c : {Case{0, 256, 64}, Case{50, 50, 13}}) {
    EffectScene s(ParticleKindAt(KIND_UNIT_AURA), kParticleUnits);
    s.Runner().Root()->param = static_cast<u16>(c.given);
    const int end = c.frames + 1 + 48;
    s.Run(end + 60);  // the last drops fall out too
    for (int f : {1, c.frames}) EXPECT_EQ(s.Frame(f).hidden, 1) << c.given << " frame " << f;
    EXPECT_EQ(s.Frame(c.frames + 1).hidden, 0) << c.given;
    EXPECT_EQ(s.FramesWith("end").front(), end) << c.given << ": 48 frames after the unit is shown";
    const std::vector<int> sprays = s.FramesWith("spawn 736");
    ASSERT_EQ(static_cast<int>(sprays.size()), c.sprays) << c.given;
    EXPECT_EQ(sprays.front(), 2);
    EXPECT_EQ(sprays[1] - sprays[0], 4);
    EXPECT_EQ(Count(s, "spawn 740"), 4 * c.sprays) << c.given;
    EXPECT_EQ(Count(s, "spawn 735"), 4 * c.sprays) << c.given;
    EXPECT_EQ(s.Frames().back().live, 0) << c.given;
    EXPECT_GE(s.Frame(c.frames).quads, 1) << "the plain copy of the unit";
  }
}

TEST(KS_EDITION_NAME(SprayEffects), AuraWithNoUnitEndsAtOnce) {
  EffectScene s(ParticleKindAt(KIND_UNIT_AURA, 1, 1), kParticleUnits);
  EXPECT_EQ(s.RunToEnd(5), 1);
  EXPECT_EQ(s.Frame(1).hidden, 0);
  EXPECT_EQ(Count(s, "spawn 736"), 0);
}

// The aura's unit leaves its tile (taken off the tile map): it is shown
// again at once and the aura lingers its 48 frames.
TEST(KS_EDITION_NAME(SprayEffects), AuraShowsAUnitThatLeftItsTile) {
  EffectScene s(ParticleKindAt(KIND_UNIT_AURA), kParticleUnits);
  s.Run(10);
  GameObject* unit = s.Unit(1);
  ASSERT_EQ(s.Frame(10).hidden, 1);
  gTileUnitMap[3 * TILE_UNIT_ROW_BYTES + 3 * 2] = 0;
  s.Run();
  EXPECT_EQ(Drawn(unit)->hidden, 0);
  EXPECT_EQ(s.RunToEnd(80), 11 + 48);
}

TEST(KS_EDITION_NAME(SprayEffects), DropsFallAfterTheirSparkle) {
  EffectScene s(ParticleKindAt(KIND_AURA_DROP), kParticleUnits);
  GameObject* d = s.Runner().Root();
  const int y0 = d->y;
  std::vector<int> ys;
  for (int f = 1; f <= 12; ++f) {
    s.Run();
    ys.push_back(d->y - y0);
    EXPECT_EQ(s.Frames().back().quads, 1) << f;
  }
  EXPECT_EQ(ys, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -8, -16})) << "ten sparkle pictures, then falls";
  EXPECT_EQ(s.RunToEnd(60), 42) << "32 falling frames";
}

// A spark draws its 4 x 8 rectangle whatever shape another effect left.
TEST(KS_EDITION_NAME(SprayEffects), SparkDrawsItsOwnRectangle) {
  std::vector<std::uint64_t> hashes;
  for (int half : {1, 40}) {
    EffectRunOptions o = ParticleKindAt(KIND_AURA_SPARK);
    EffectScene s(o, kParticleUnits);
    ParticleOf(s.Runner().Root())->tick = 4;
    SetEffectShape(-half, -half, half, half);
    s.Run();
    EXPECT_EQ(s.Frame(1).quads, 1);
    hashes.push_back(s.Frame(1).hash);
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
}  // namespace KS_EDITION_NS
