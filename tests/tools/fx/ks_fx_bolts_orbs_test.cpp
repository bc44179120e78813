// ks-fx effect on the bolt fixture: the lightning between orbs, the arcs
// with a release signal, the storm moved on from outside and the falling
// orb, each with the lines the fixture's comments state, in either edition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

struct BoltFx {
  std::vector<std::string> lines;

  BoltFx(const std::string& edition, const std::string& args) {
    int status = -1;
    const std::string fixture = kstest::SourceDir() + "/tools/fx/examples/bolts-orbs.txt";
    std::istringstream in(
        kstest::RunTool("tools/fx/ks-fx", "effect --edition " + edition + " " + fixture + " " + args, &status));
    EXPECT_EQ(status, 0) << args;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::string Frame(int f) const {
    const std::string head = "frame " + std::to_string(f) + " quads ";
    for (const std::string& l : lines)
      if (l.rfind(head, 0) == 0) return l;
    return "";
  }
  bool Done(int f) const { return Frame(f).find(" done 1 ") != std::string::npos; }
  // The frames of `event`, as often as it happened.
  std::vector<int> FramesOf(const std::string& event) const {
    std::vector<int> out;
    for (const std::string& l : lines) {
      int f = 0;
      char rest[64] = {};
      if (std::sscanf(l.c_str(), "frame %d %63[^\n]", &f, rest) == 2 && event == rest) out.push_back(f);
    }
    return out;
  }
};

TEST(KsFxBoltsOrbs, LightningBetweenOrbsArcsStormAndFallingOrb) {
  for (const char* edition : {"us", "jp"}) {
    const BoltFx orbs(edition, "394 --frames 200");
    EXPECT_EQ(orbs.FramesOf("spawn 396"), std::vector<int>(28, 1)) << edition;
    EXPECT_EQ(orbs.FramesOf("fade out 1 8"), std::vector<int>{161}) << edition;
    EXPECT_EQ(orbs.FramesOf("fade in 1 128"), std::vector<int>{192}) << edition;
    EXPECT_FALSE(orbs.Done(199)) << edition;
    EXPECT_TRUE(orbs.Done(200)) << edition;

    const BoltFx arcs(edition, "319 --link 1 --then 50:742 --frames 246");
    EXPECT_EQ(arcs.FramesOf("spawn 320"), std::vector<int>(2, 1)) << edition;
    EXPECT_EQ(arcs.FramesOf("fade out 0 255"), std::vector<int>{243}) << edition;
    EXPECT_EQ(arcs.FramesOf("fade in 0 8"), std::vector<int>{245}) << edition;
    EXPECT_EQ(arcs.FramesOf("end"), std::vector<int>{246}) << edition;
    EXPECT_TRUE(arcs.Done(246)) << edition;

    const BoltFx storm(edition, "340 --step 100:340=2 --frames 100");
    EXPECT_EQ(storm.FramesOf("spawn 99").front(), 49) << edition;
    EXPECT_EQ(storm.FramesOf("end"), std::vector<int>{100}) << edition;
    EXPECT_TRUE(storm.Done(100)) << edition;

    const BoltFx fall(edition, "734 --frames 145");
    EXPECT_EQ(fall.FramesOf("spawn 24"), std::vector<int>{17}) << edition;
    EXPECT_EQ(fall.FramesOf("spawn 702"), std::vector<int>(8, 17)) << edition;
    EXPECT_EQ(fall.FramesOf("end"), std::vector<int>{145}) << edition;
    EXPECT_TRUE(fall.Done(145)) << edition;
  }
}

}  // namespace
