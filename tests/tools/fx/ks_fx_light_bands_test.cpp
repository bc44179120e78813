// ks-fx effect on the ring-band example fixture: the lines its comments
// state for the domes, spheres, funnels, pillars and map-tint casts, with
// the light angles at the end of every frame line, in either edition.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/tools/fx/fx_lines.h"

namespace {

// Tint returns the text after " tint " up to the next space, for example "96,96,96"; a frame line
// without a tint gives an empty string.
struct FxRun : kstest::FxLines {
  FxRun(const std::string& edition, const std::string& args) : FxLines("light-bands.txt", edition, args) {}
  std::string Tint(int f) const {
    const std::string l = Frame(f);
    const std::size_t at = l.find(" tint ");
    // The offset 6 skips the six characters of " tint "; with no later space, find gives npos and
    // substr takes the rest of the line.
    return at == std::string::npos ? "" : l.substr(at + 6, l.find(' ', at + 6) - at - 6);
  }
};

// Both ends are included: Range(2, 60, 2) gives 2, 4, ..., 60, thirty frames.
std::vector<int> Range(int from, int to, int step = 1) {
  std::vector<int> out;
  for (int f = from; f <= to; f += step) out.push_back(f);
  return out;
}

// Builds a tint in the frame line's r,g,b form: Grey(32) gives "32,32,32".
std::string Grey(int g) { return std::to_string(g) + "," + std::to_string(g) + "," + std::to_string(g); }

TEST(KsFxLightBands, DomesAndSpheres) {
  // Each edition must give the same lines.
  for (const char* ed : {"us", "jp"}) {
    FxRun dome(ed, "130 --frames 12");
    // Expected quads for frames 1 to 11: rising by 16 to 80, held for frames 6 and 7, then falling
    // back to 16.
    const int quads[] = {0, 16, 32, 48, 64, 80, 80, 64, 48, 32, 16};
    for (int f = 1; f <= 11; ++f)
      EXPECT_TRUE(dome.FrameHas(f, " quads " + std::to_string(quads[f - 1]) + " refused ")) << dome.Frame(f);
    EXPECT_TRUE(dome.FrameHas(10, " done 0 "));
    EXPECT_TRUE(dome.FrameHas(11, " done 1 "));
    EXPECT_EQ(dome.FramesOf("end"), std::vector<int>{11});
    const std::string& line = dome.Frame(1);
    // The frame line's last 18 characters are exactly the light angles, so they must end the line.
    EXPECT_EQ(line.substr(line.size() - 18), " light 0,3584,2560") << line;

    FxRun sphere(ed, "318 --frames 513");
    for (int f : {1, 2, 256, 511, 512}) EXPECT_TRUE(sphere.FrameHas(f, " quads 128 ")) << f;
    EXPECT_TRUE(sphere.FrameHas(511, " done 0 "));
    EXPECT_TRUE(sphere.FrameHas(512, " done 1 "));
    EXPECT_EQ(sphere.FramesOf("end"), std::vector<int>{512});
  }
}

TEST(KsFxLightBands, FunnelAndDomeBurst) {
  for (const char* ed : {"us", "jp"}) {
    FxRun funnel(ed, "175 --frames 58");
    // Count matches the whole line "frame 1 spawn 149", so this asks for three spawns on frame 1.
    EXPECT_EQ(funnel.Count(1, "spawn 149"), 3);
    EXPECT_EQ(funnel.FramesOf("spawn 167"), Range(1, 16));
    // The tint fades from 120 at frame 1 to 32 at frame 12, holds 32 until frame 44, then rises
    // from 40 at frame 45 to 128 at frame 56.
    for (int f = 1; f <= 12; ++f) EXPECT_EQ(funnel.Tint(f), Grey(128 - 8 * f)) << f;
    for (int f = 13; f <= 44; ++f) EXPECT_EQ(funnel.Tint(f), Grey(32)) << f;
    for (int f = 45; f <= 56; ++f) EXPECT_EQ(funnel.Tint(f), Grey(40 + 8 * (f - 45))) << f;
    EXPECT_TRUE(funnel.FrameHas(56, " hidden 3 done 0 "));
    EXPECT_TRUE(funnel.FrameHas(57, " hidden 0 done 1 "));
    EXPECT_EQ(funnel.FramesOf("end"), std::vector<int>{57});
    EXPECT_TRUE(funnel.FrameHas(1, " cam 510,0,648 ")) << funnel.Frame(1);
    EXPECT_TRUE(funnel.FrameHas(10, " cam 492,0,720 ")) << funnel.Frame(10);

    FxRun burst(ed, "180 --frames 136");
    EXPECT_EQ(burst.FramesOf("spawn 167"), Range(2, 60, 2));
    EXPECT_EQ(burst.Count(60, "spawn 149"), 3);
    // FramesOf collapses the three spawns of frame 60 into a single entry.
    EXPECT_EQ(burst.FramesOf("spawn 149"), std::vector<int>{60});
    for (int f = 16; f <= 111; ++f) EXPECT_EQ(burst.Tint(f), Grey(32)) << f;
    // The tint rises by 6 a frame, from 38 at frame 112 to 128 at frame 127.
    for (int f = 112; f <= 127; ++f) EXPECT_EQ(burst.Tint(f), Grey(38 + 6 * (f - 112))) << f;
    EXPECT_TRUE(burst.FrameHas(126, " done 0 "));
    EXPECT_TRUE(burst.FrameHas(127, " done 1 "));
    // The end line comes at frame 135, eight frames after done turns to 1.
    EXPECT_EQ(burst.FramesOf("end"), std::vector<int>{135});
  }
}

TEST(KsFxLightBands, RingPillarAndMapTintCasts) {
  for (const char* ed : {"us", "jp"}) {
    FxRun pillar(ed, "324 --frames 191");
    EXPECT_EQ(pillar.FramesOf("spawn 379"), Range(1, 95, 2));
    EXPECT_TRUE(pillar.FrameHas(129, " draws 225 ")) << pillar.Frame(129);
    EXPECT_EQ(pillar.FramesOf("spawn 132"), std::vector<int>{130});
    EXPECT_EQ(pillar.FramesOf("end"), std::vector<int>{130});
    EXPECT_TRUE(pillar.FrameHas(189, " done 0 "));
    EXPECT_TRUE(pillar.FrameHas(190, " done 1 "));

    FxRun ring(ed, "381 --frames 196");
    EXPECT_EQ(ring.Tint(32), Grey(64));
    // Each of the four bursts spawns 32 at once, and no other frame spawns 383.
    for (int f : {33, 69, 106, 143}) EXPECT_EQ(ring.Count(f, "spawn 383"), 32) << f;
    EXPECT_EQ(ring.FramesOf("spawn 383"), (std::vector<int>{33, 69, 106, 143}));
    EXPECT_TRUE(ring.FrameHas(162, " done 0 "));
    EXPECT_TRUE(ring.FrameHas(163, " done 1 "));
    EXPECT_EQ(ring.Tint(195), Grey(128));
    EXPECT_EQ(ring.FramesOf("end"), std::vector<int>{195});
    EXPECT_TRUE(ring.FrameHas(195, " cam 774,393,1292 ")) << "zoom +652: " << ring.Frame(195);

    FxRun spinner(ed, "378 --frames 140");
    for (int f = 1; f <= 128; ++f) EXPECT_TRUE(spinner.FrameHas(f, " quads 49 ")) << f;
    EXPECT_EQ(spinner.FramesOf("spawn 359"), std::vector<int>{97});
    EXPECT_EQ(spinner.FramesOf("end"), std::vector<int>{129});
    // After the end line at frame 129, the tint stays at 128 through frame 140.
    for (int f = 129; f <= 140; ++f) EXPECT_EQ(spinner.Tint(f), Grey(128)) << f;
  }
}

}  // namespace
