// ks-story prints where the router or the scene set-up sends the game, in
// its fixed format, in either edition; bad arguments are refused.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

// Standard output alone; the status in *status.
std::string RunStory(const std::string& args, int* status) {
  return kstest::RunTool("tools/story/ks-story", args, status);
}

TEST(KsStory, PrintsTheFieldsARouteLeaves) {
  struct Case {
    const char* args;
    const char* line;
  };
  const Case cases[] = {
      {"route 1",
       "primary=30 scene=1 state7=0 mapNum=10 chapter=1 section=1 movieIdx=0 townIndex=0 destinationScene=0 "
       "destination=0 pictureIdx=0 gold=0\n"},
      {"--edition jp route 28 1",
       "primary=12 scene=29 state7=0 mapNum=0 chapter=0 section=0 movieIdx=0 townIndex=0 destinationScene=0 "
       "destination=0 pictureIdx=0 gold=0\n"},
      {"route 28",
       "primary=6 scene=28 state7=0 mapNum=0 chapter=0 section=0 movieIdx=0 townIndex=0 destinationScene=24 "
       "destination=9 pictureIdx=0 gold=0\n"},
      {"setup 12 5",
       "primary=4 scene=5 state7=252 mapNum=45 chapter=0 section=0 movieIdx=0 townIndex=0 destinationScene=0 "
       "destination=0 pictureIdx=0 gold=0\n"},
      {"--edition jp setup 19 10",
       "primary=17 scene=10 state7=492 mapNum=46 chapter=0 section=0 movieIdx=0 townIndex=0 destinationScene=0 "
       "destination=0 pictureIdx=0 gold=0\n"},
  };
  for (const Case& c : cases) {
    int status = -1;
    EXPECT_EQ(RunStory(c.args, &status), c.line) << c.args;
    EXPECT_EQ(status, 0) << c.args;
  }
}

TEST(KsStory, RefusesBadArguments) {
  for (const char* args : {"route 256", "route 1x", "route 1 2 3", "setup 15 1", "--edition fr route 1"}) {
    int status = -1;
    EXPECT_EQ(RunStory(args, &status), "") << args;
    EXPECT_EQ(status, 2) << args;
  }
}

}  // namespace
