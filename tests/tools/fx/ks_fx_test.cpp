// ks-fx prints the fade frame by frame, the steppers call by call and the
// billboard's page in its fixed formats, in either edition; bad arguments
// are refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

std::vector<std::string> RunFx(const std::string& args, int* status) {
  std::vector<std::string> lines;
  std::istringstream in(kstest::RunTool("tools/fx/ks-fx", args, status));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(KsFx, FadeAndSequencesInBothEditions) {
  struct Case {
    const char* args;
    size_t lines;
    std::vector<std::pair<size_t, const char*>> some;  // line index, text
  } cases[] = {
      {"fade out 2 6 44", 44,
       {{0, "frame 1 state 6 colour 6,6,6 drawn 1"},
        {42, "frame 43 state 6 colour 255,255,255 drawn 1"},
        {43, "frame 44 state 6 colour 255,255,255 drawn 1"}}},
      {"fade --edition jp in 2 10 27 --from 255", 27,
       {{0, "frame 1 state 7 colour 245,245,245 drawn 1"},
        {25, "frame 26 state 8 colour 0,0,0 drawn 0"},
        {26, "frame 27 state 0 colour 0,0,0 drawn 0"}}},
      {"anim --calls 8 7 12 3 13 3 0 0", 8,
       {{0, "call 1 sprite 12 state 2 done 0 shape 7"},
        {5, "call 6 sprite 13 state 2 done 0 shape 7"},
        {6, "call 7 sprite 13 state 3 done 1 shape 7"}}},
      {"anim --edition jp --actor --calls 10 60 4 -6 10 5 11 5 0 0", 10,
       {{0, "call 1 sprite 10 state 2 done 0 shape 0 side 4 height -6 along 1"},
        {5, "call 6 sprite 11 state 2 done 0 shape 0 side 4 height -6 along 1"},
        {9, "call 10 sprite 11 state 3 done 1 shape 0 side 4 height -6 along 1"}}},
      {"anim --calls 257",
       257,
       {{255, "call 256 sprite 0 state 2 done 0 shape 0"}, {256, "call 257 sprite 0 state 3 done 1 shape 0"}}},
      {"anim --triple --calls 3 40 2 3 41 1 6 0 0", 3, {{2, "call 3 sprite 41 state 2 done 0 shape 6"}}},
      {"billboard 23 7", 1, {{0, "row=0 column=11 rect=192,96,63,47 shape=1 code=0x2C"}}},
      {"billboard --edition jp 37 7 2", 1, {{0, "row=1 column=12 rect=96,96,47,47 shape=0 code=0x2E"}}},
      {"billboard 57 7", 1, {{0, "row=0 column=27 rect=0,48,95,47 shape=2 code=0x2C"}}},
  };
  for (const Case& c : cases) {
    int status = -1;
    const std::vector<std::string> lines = RunFx(c.args, &status);
    EXPECT_EQ(status, 0) << c.args;
    ASSERT_EQ(lines.size(), c.lines) << c.args;
    for (const auto& [i, text] : c.some) EXPECT_EQ(lines[i], text) << c.args;
  }
}

TEST(KsFx, RefusesBadArguments) {
  for (const char* args :
       {"fade up 2 6 4", "fade out 2 6 4 --from 300", "anim 1 2 3", "billboard 23 7 1 1", "--edition fr fade out 2 6 1"}) {
    int status = -1;
    EXPECT_TRUE(RunFx(args, &status).empty()) << args;
    EXPECT_EQ(status, 2) << args;
  }
  int status = -1;
  EXPECT_EQ(RunFx("billboard 65 7", &status), std::vector<std::string>{"nothing drawn"});
  EXPECT_EQ(status, 1);
}

}  // namespace
