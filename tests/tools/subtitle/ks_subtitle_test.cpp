// ks-subtitle draws one cue with the game's drawer over a grey picture.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

std::string Tool() { return kstest::BuildDir() + "/tools/subtitle/ks-subtitle"; }

// The pixel at (x, y) of a binary PPM with a "P6\nW H\n255\n" header.
const unsigned char* Pixel(const std::string& ppm, std::size_t header, int W, int x, int y) {
  return reinterpret_cast<const unsigned char*>(ppm.data() + header + (static_cast<std::size_t>(y) * W + x) * 3);
}

TEST(SubtitleTool, DrawsTheCueTopRowFirst) {
  kstest::TempDir dir;
  std::string out;
  // A box over the top quarter; a hollow-box character ("$" has neither a
  // full-width form nor a glyph of the game's font) centred in it.
  ASSERT_EQ(kstest::RunCommand(Tool() + " 320 240 0 0 320 60 " + (dir / "c.ppm") + " '$'", &out), 0) << out;
  const std::string ppm = kstest::ReadFile(dir / "c.ppm");
  const std::string header = "P6\n320 240\n255\n";
  ASSERT_EQ(ppm.size(), header.size() + 320 * 240 * 3);
  EXPECT_EQ(ppm.substr(0, header.size()), header);
  EXPECT_EQ(Pixel(ppm, header.size(), 320, 0, 0)[0], 0);       // the box, at the top
  EXPECT_EQ(Pixel(ppm, header.size(), 320, 0, 60)[0], 128);    // grey below it
  EXPECT_EQ(Pixel(ppm, header.size(), 320, 319, 239)[2], 128);
  // The box character: 6 x 9 at (157, 25), its border lit, its inside black.
  EXPECT_EQ(Pixel(ppm, header.size(), 320, 157, 25)[1], 235);
  EXPECT_EQ(Pixel(ppm, header.size(), 320, 162, 33)[1], 235);
  EXPECT_EQ(Pixel(ppm, header.size(), 320, 159, 28)[1], 0);
}

TEST(SubtitleTool, BadArgumentsWriteNothing) {
  kstest::TempDir dir;
  struct Case {
    std::string args;
    int status;
  } cases[] = {
      {"0 240 0 0 10 10 " + (dir / "o1.ppm") + " a", 2},
      {"320 240 x 0 10 10 " + (dir / "o2.ppm") + " a", 2},
      {"320 240 0 0 10 10 " + (dir / "o3.ppm"), 2},  // no line
      {"320 240 0 0 10 10 " + (dir / "o4.ppm") + " a b c d e", 2},
      {"320 240 0 0 10 10 " + (dir / "o5.ppm") + " " + std::string(160, 'a'), 2},
      {"320 240 0 0 10 10 " + (dir / "no/such/o6.ppm") + " a", 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(kstest::RunCommand(Tool() + " " + c.args, &out), c.status) << c.args << "\n" << out;
    EXPECT_FALSE(kstest::FileExists(dir / ("o" + std::to_string(++n) + ".ppm"))) << c.args;
  }
}

}  // namespace
