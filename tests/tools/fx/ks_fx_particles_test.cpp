// ks-fx effect on the particle family's example fixture: the lines its
// comments state for the unit aura and the ring column cast, in either
// edition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/fx/fx_lines.h"

namespace {

using kstest::FxLines;

// In each edition the aura cast at 3,3 keeps its emitter hidden through frame 256 and shows it
// from 257. It ends exactly once, at frame 305, and over the 360 frames it spawns kind 736 64
// times and kinds 740 and 735 256 times each.
TEST(KsFxParticles, UnitAuraLines) {
  for (const char* edition : {"us", "jp"}) {
    const FxLines fx("particles.txt", edition, "737 --at 3,3 --frames 360");
    for (int f : {1, 128, 256}) EXPECT_TRUE(fx.FrameHas(f, " hidden 1 ")) << edition << " " << f;
    EXPECT_TRUE(fx.FrameHas(257, " hidden 0 ")) << edition;
    // Occurrences gives the frame of each matching line, so comparing with {305} checks both that
    // the end comes once and when it comes.
    EXPECT_EQ(fx.Occurrences("end"), std::vector<int>{305}) << edition;
    EXPECT_EQ(fx.Occurrences("spawn 736").size(), 64u) << edition;
    EXPECT_EQ(fx.Occurrences("spawn 740").size(), 256u) << edition;
    EXPECT_EQ(fx.Occurrences("spawn 735").size(), 256u) << edition;
  }
}

TEST(KsFxParticles, RingColumnLines) {
  for (const char* edition : {"us", "jp"}) {
    const FxLines self("particles.txt", edition, "330 --at 3,3 --frames 90");
    EXPECT_TRUE(self.Occurrences("spawn 26").empty()) << edition;
    const std::vector<int> strips = self.Occurrences("spawn 315");
    // The strips run from frame 18 to frame 82, which is 65 frames, and 130 = 2 × 65 strips are
    // spawned in that span.
    ASSERT_EQ(strips.size(), 2u * 65) << edition;
    EXPECT_EQ(strips.front(), 18) << edition;
    EXPECT_EQ(strips.back(), 82) << edition;
    // Done turns from 0 to 1 between frame 82 and frame 83, the frame after the last strip; at
    // that frame the draw count is 520, which is 4 × 130.
    EXPECT_TRUE(self.FrameHas(83, " done 1 ")) << edition;
    EXPECT_TRUE(self.FrameHas(83, " draws 520 ")) << edition;
    EXPECT_TRUE(self.FrameHas(82, " done 0 ")) << edition;

    // Cast from 3,1 rather than 3,3, the column spawns kind 26 once on frame 1, where the cast at
    // 3,3 spawned none. It finishes at frame 91 instead of 83, eight frames later.
    const FxLines fromUnit("particles.txt", edition, "330 --at 3,1 --frames 95");
    EXPECT_EQ(fromUnit.Occurrences("spawn 26"), std::vector<int>{1}) << edition;
    EXPECT_TRUE(fromUnit.FrameHas(91, " done 1 ")) << edition;
    EXPECT_TRUE(fromUnit.FrameHas(90, " done 0 ")) << edition;
  }
}

}  // namespace
