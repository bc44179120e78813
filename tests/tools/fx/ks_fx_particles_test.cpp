// ks-fx effect on the particle family's example fixture: the lines its
// comments state for the unit aura and the ring column cast, in either
// edition.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

std::vector<std::string> RunParticles(const std::string& edition, const std::string& args) {
  int status = -1;
  const std::string fixture = kstest::SourceDir() + "/tools/fx/examples/particles.txt";
  std::istringstream in(
      kstest::RunTool("tools/fx/ks-fx", "effect --edition " + edition + " " + fixture + " " + args, &status));
  EXPECT_EQ(status, 0) << args;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every frame carrying `event` ("spawn 315"), as often as it carries it.
std::vector<int> EventFrames(const std::vector<std::string>& lines, const std::string& event) {
  std::vector<int> out;
  for (const std::string& l : lines) {
    int f = 0, n = 0;
    if (std::sscanf(l.c_str(), "frame %d %n", &f, &n) == 1 && l.compare(static_cast<std::size_t>(n), l.npos, event) == 0)
      out.push_back(f);
  }
  return out;
}

// The frame's summary line holds `part`.
bool FrameShows(const std::vector<std::string>& lines, int frame, const std::string& part) {
  const std::string head = "frame " + std::to_string(frame) + " quads ";
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.rfind(head, 0) == 0 && l.find(part) != std::string::npos;
  });
}

TEST(KsFxParticles, UnitAuraLines) {
  for (const char* edition : {"us", "jp"}) {
    const std::vector<std::string> lines = RunParticles(edition, "737 --at 3,3 --frames 360");
    for (int f : {1, 128, 256}) EXPECT_TRUE(FrameShows(lines, f, " hidden 1 ")) << edition << " " << f;
    EXPECT_TRUE(FrameShows(lines, 257, " hidden 0 ")) << edition;
    EXPECT_EQ(EventFrames(lines, "end"), std::vector<int>{305}) << edition;
    EXPECT_EQ(EventFrames(lines, "spawn 736").size(), 64u) << edition;
    EXPECT_EQ(EventFrames(lines, "spawn 740").size(), 256u) << edition;
    EXPECT_EQ(EventFrames(lines, "spawn 735").size(), 256u) << edition;
  }
}

TEST(KsFxParticles, RingColumnLines) {
  for (const char* edition : {"us", "jp"}) {
    std::vector<std::string> lines = RunParticles(edition, "330 --at 3,3 --frames 90");
    EXPECT_TRUE(EventFrames(lines, "spawn 26").empty()) << edition;
    const std::vector<int> strips = EventFrames(lines, "spawn 315");
    ASSERT_EQ(strips.size(), 2u * 65) << edition;
    EXPECT_EQ(strips.front(), 18) << edition;
    EXPECT_EQ(strips.back(), 82) << edition;
    EXPECT_TRUE(FrameShows(lines, 83, " done 1 ")) << edition;
    EXPECT_TRUE(FrameShows(lines, 83, " draws 520 ")) << edition;
    EXPECT_TRUE(FrameShows(lines, 82, " done 0 ")) << edition;

    lines = RunParticles(edition, "330 --at 3,1 --frames 95");
    EXPECT_EQ(EventFrames(lines, "spawn 26"), std::vector<int>{1}) << edition;
    EXPECT_TRUE(FrameShows(lines, 91, " done 1 ")) << edition;
    EXPECT_TRUE(FrameShows(lines, 90, " done 0 ")) << edition;
  }
}

}  // namespace
