// ks-camera prints the intro, the shake, the cursor, the arc, the jump and
// the flare in their fixed formats, in either edition; bad arguments are
// refused with status 2.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Runs the built tool with the given arguments and splits its standard output into lines, passing
// the exit status back through status.
std::vector<std::string> RunCamera(const std::string& args, int* status) {
  std::vector<std::string> lines;
  std::istringstream in(kstest::RunTool("tools/camera/ks-camera", args, status));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each case gives the exact count of output lines and a few lines checked by index; the two
// editions end the same intro at different yaws.
TEST(KsCamera, ObjectsRunAloneInBothEditions) {
  struct Case {
    const char* args;
    size_t lines;
    // Only these lines are compared; the rest of the output is left unchecked.
    std::vector<std::pair<size_t, const char*>> some;  // line index, text
  } cases[] = {
      {"intro 1 --yaw 2000", 200, {{199, "end frame 200 pitch 384 yaw 2560 zoom 640 locked 0 ui 0 event 0"}}},
      {"intro 1 --yaw 1900 --edition jp", 200,
       {{0, "frame 1 step 1 pitch 1024 yaw 1900 zoom 800"},
        {199, "end frame 200 pitch 384 yaw -1536 zoom 640 locked 0 ui 0 event 0"}}},
      {"intro 1 --yaw 2000 --press 31 --press 52", 92,
       {{91, "end frame 92 pitch 384 yaw 2560 zoom 640 locked 0 ui 0 event 0"}}},
      {"shake strong", 11, {{9, "frame 10 zoom 344"}, {10, "end frame 11 zoom 344"}}},
      {"shake weak --zoom 500 --edition jp", 11, {}},
      {"arc 0 0 196608 0 49152", 1, {{0, "frames 10 step 19456 speed 16384"}}},
      {"arc 0 0 0 0 0", 1, {{0, "frames 1 step 0 speed 0"}}},
      {"jump 0 0", 5, {{0, "start 1"}, {1, "frame 1 x 213 y 27"}, {4, "end frames 3 x 384 y 0"}}},
      {"jump 0 4 --edition jp", 11, {{0, "start 0"}, {10, "end frames 9 x 384 y 512"}}},
      {"cursor 16 16 --map 10 --yaw 512 right:40", 41,
       {{0, "frame 1 column 8 row 8"},
        {1, "frame 2 column 9 row 8"},
        {31, "frame 32 column 9 row 8"},
        {32, "frame 33 column 10 row 8"}}},
      {"cursor 16 16 --resume 3,5 up+right:1 none:1 cross+left:3", 6,
       {{0, "frame 1 column 5 row 3"}, {1, "frame 2 column 6 row 4"}, {5, "frame 6 column 3 row 4"}}},
      {"flare 290 0 --release 50", 63,
       {{36, "frame 37 step 2 phase 0 y 268 size 12"},
        {37, "frame 38 step 2 phase 1 y 256 size 12"},
        {62, "end frame 63"}}},
  };
  for (const Case& c : cases) {
    int status = -1;
    const std::vector<std::string> lines = RunCamera(c.args, &status);
    EXPECT_EQ(status, 0) << c.args;
    // An assertion, so a short output ends the case before the indexed lines are read.
    ASSERT_EQ(lines.size(), c.lines) << c.args;
    for (const auto& [i, text] : c.some) EXPECT_EQ(lines[i], text) << c.args;
  }
}

TEST(KsCamera, BadArgumentsAreRefused) {
  // Refusals include a missing or unknown command, missing values, a zero count such as up:0 or
  // --release 0, an unknown edition, and --yaw given to arc, which accepts the same five zeros
  // without it.
  for (const char* args : {"", "pan", "intro", "intro x", "shake medium", "cursor 0 5", "cursor 4 4 up:0",
                           "cursor 4 4 jump:3", "cursor 4 4 --resume 3", "arc 1 2 3", "jump 0",
                           "flare 291 0", "flare 290 0 --release 0", "intro 1 --edition xx", "arc 0 0 0 0 0 --yaw 3"}) {
    int status = -1;
    RunCamera(args, &status);
    EXPECT_EQ(status, 2) << args;
  }
}

}  // namespace
