// ks-fx effect on the bolt fixture: the lightning between orbs, the arcs
// with a release signal, the storm moved on from outside, the falling orb
// and the single-target volleys, each with the lines the fixture's comments
// state, in either edition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/fx/fx_lines.h"

namespace {

struct BoltFx : kstest::FxLines {
  BoltFx(const std::string& edition, const std::string& args) : FxLines("bolts-orbs.txt", edition, args) {}
  bool Done(int f) const { return FrameHas(f, " done 1 "); }
};

TEST(KsFxBoltsOrbs, LightningBetweenOrbsArcsStormFallingOrbAndVolleys) {
  for (const char* edition : {"us", "jp"}) {
    const BoltFx orbs(edition, "394 --frames 200");
    EXPECT_EQ(orbs.Occurrences("spawn 396"), std::vector<int>(28, 1)) << edition;
    EXPECT_EQ(orbs.Occurrences("fade out 1 8"), std::vector<int>{161}) << edition;
    EXPECT_EQ(orbs.Occurrences("fade in 1 128"), std::vector<int>{192}) << edition;
    EXPECT_FALSE(orbs.Done(199)) << edition;
    EXPECT_TRUE(orbs.Done(200)) << edition;

    const BoltFx arcs(edition, "319 --link 1 --then 50:742 --frames 246");
    EXPECT_EQ(arcs.Occurrences("spawn 320"), std::vector<int>(2, 1)) << edition;
    EXPECT_EQ(arcs.Occurrences("fade out 0 255"), std::vector<int>{243}) << edition;
    EXPECT_EQ(arcs.Occurrences("fade in 0 8"), std::vector<int>{245}) << edition;
    EXPECT_EQ(arcs.Occurrences("end"), std::vector<int>{246}) << edition;
    EXPECT_TRUE(arcs.Done(246)) << edition;

    const BoltFx storm(edition, "340 --step 100:340=2 --frames 100");
    EXPECT_EQ(storm.Occurrences("spawn 99").front(), 49) << edition;
    EXPECT_EQ(storm.Occurrences("end"), std::vector<int>{100}) << edition;
    EXPECT_TRUE(storm.Done(100)) << edition;

    const BoltFx fall(edition, "734 --frames 145");
    EXPECT_EQ(fall.Occurrences("spawn 24"), std::vector<int>{17}) << edition;
    EXPECT_EQ(fall.Occurrences("spawn 702"), std::vector<int>(8, 17)) << edition;
    EXPECT_EQ(fall.Occurrences("end"), std::vector<int>{145}) << edition;
    EXPECT_TRUE(fall.Done(145)) << edition;

    // The single-target volleys aim at the command's target from the caster.
    struct Volley {
      const char* kind;
      int done, end;
    };
    for (const Volley v : {Volley{"161", 38, 45}, Volley{"190", 40, 52}}) {
      const BoltFx volley(edition, std::string(v.kind) + " --at 3,1 --frames " + std::to_string(v.end));
      EXPECT_FALSE(volley.Done(v.done - 1)) << edition << " " << v.kind;
      EXPECT_TRUE(volley.Done(v.done)) << edition << " " << v.kind;
      EXPECT_EQ(volley.Occurrences("end"), std::vector<int>{v.end}) << edition << " " << v.kind;
    }
  }
}

}  // namespace
