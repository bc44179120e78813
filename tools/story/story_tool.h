// ks-story: where one edition's story router or scene set-up sends the game
// from a given story step. The work is edition code, compiled once per
// edition; the command line picks the copy.
#pragma once

namespace ksstory {

struct Args {
  bool setup = false;  // `setup STATE STEP`, else `route STEP [FLAG]`
  int state = 15;
  int step = 0;
  int endFlag = 0;
};

}  // namespace ksstory

namespace us {
int RunStoryTool(const ksstory::Args& args);
}
namespace jp {
int RunStoryTool(const ksstory::Args& args);
}
