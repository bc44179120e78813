// ks-story: the story router or the scene set-up of either edition, once,
// on a zeroed game record.
//
//   ks-story [--edition us|jp] route STEP [SCENE_END_FLAG]
//       runs the router (primary state 15) at story step STEP, with the
//       answer of the last scene question (default 0).
//   ks-story [--edition us|jp] setup STATE STEP
//       runs the scene set-up in state STATE (12, 18, 19 or 26).
// Both print the fields the call leaves, on one line.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/story/story_tool.h"
#include "tools/common/cli_args.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ks-story [--edition us|jp] route STEP [SCENE_END_FLAG]\n"
               "       ks-story [--edition us|jp] setup STATE STEP\n"
               "STEP and SCENE_END_FLAG: 0..255; STATE: 12, 18, 19 or 26\n");
  return 2;
}

bool ParseByte(const std::string& text, int* out) {
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || *end != '\0' || v < 0 || v > 255) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool japanese = false;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--edition" && i + 1 < argc) {
      if (!kstools::ParseEdition(argv[++i], &japanese)) return Usage();
    } else {
      rest.push_back(a);
    }
  }
  ksstory::Args args;
  if (rest.size() >= 2 && rest[0] == "route" && rest.size() <= 3) {
    if (!ParseByte(rest[1], &args.step) || (rest.size() == 3 && !ParseByte(rest[2], &args.endFlag))) return Usage();
  } else if (rest.size() == 3 && rest[0] == "setup") {
    args.setup = true;
    if (!ParseByte(rest[1], &args.state) || !ParseByte(rest[2], &args.step)) return Usage();
    if (args.state != 12 && args.state != 18 && args.state != 19 && args.state != 26) return Usage();
  } else {
    return Usage();
  }
  return japanese ? jp::RunStoryTool(args) : us::RunStoryTool(args);
}
