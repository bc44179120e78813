// ks-story: the story router, the scene set-up and the scene rows of either
// edition.
//
//   ks-story [--edition us|jp] route STEP [SCENE_END_FLAG]
//       runs the router (primary state 15) at story step STEP, with the
//       answer of the last scene question (default 0), on a zeroed record.
//   ks-story [--edition us|jp] setup STATE STEP
//       runs the scene set-up in state STATE (12, 18, 19 or 26).
//       Both print the fields the call leaves, on one line.
//   ks-story [--edition us|jp] row STEP
//       prints what the step's scene is made of:
//       step=S kind=K map=M message=F scene=F music=R form=row|first|last|none cast=N
//   ks-story [--edition us|jp] scene STATE STEP [--scene FILE] [--passes N]
//       on the deployment's disc: the scene set-up in STATE, an object of
//       the step's set-up kind, N object passes (default 2), printing the
//       loads, music and actors as they are made, the set-up object's fate
//       and the scene fields (docs/scene-file.md). FILE's bytes replace the
//       scene file the set-up loads.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/cli_args.h"
#include "tools/story/story_tool.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ks-story [--edition us|jp] route STEP [SCENE_END_FLAG]\n"
               "       ks-story [--edition us|jp] setup STATE STEP\n"
               "       ks-story [--edition us|jp] row STEP\n"
               "       ks-story [--edition us|jp] scene STATE STEP [--scene FILE] [--passes N]\n"
               "STEP and SCENE_END_FLAG: 0..255; STATE: 12, 18, 19 or 26; N: 0..100000\n");
  return 2;
}

bool ParseByte(const std::string& text, int* out) { return kstools::ParseInt(text.c_str(), 0, 255, out); }

bool SceneState(int state) { return state == 12 || state == 18 || state == 19 || state == 26; }

}  // namespace

int main(int argc, char** argv) {
  bool japanese = false;
  ksstory::Args args;
  std::vector<std::string> rest;
  bool sceneOptions = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--edition" && i + 1 < argc) {
      if (!kstools::ParseEdition(argv[++i], &japanese)) return Usage();
    } else if (a == "--scene" && i + 1 < argc) {
      args.sceneFile = argv[++i];
      sceneOptions = true;
    } else if (a == "--passes" && i + 1 < argc) {
      if (!kstools::ParseInt(argv[++i], 0, 100000, &args.passes)) return Usage();
      sceneOptions = true;
    } else {
      rest.push_back(a);
    }
  }
  const std::string command = rest.empty() ? "" : rest[0];
  if (command == "route" && (rest.size() == 2 || rest.size() == 3)) {
    if (!ParseByte(rest[1], &args.step) || (rest.size() == 3 && !ParseByte(rest[2], &args.endFlag))) return Usage();
  } else if ((command == "setup" || command == "scene") && rest.size() == 3) {
    args.mode = command == "setup" ? ksstory::Mode::SETUP : ksstory::Mode::SCENE;
    if (!ParseByte(rest[1], &args.state) || !ParseByte(rest[2], &args.step) || !SceneState(args.state))
      return Usage();
  } else if (command == "row" && rest.size() == 2) {
    args.mode = ksstory::Mode::ROW;
    if (!ParseByte(rest[1], &args.step)) return Usage();
  } else {
    return Usage();
  }
  if (sceneOptions && args.mode != ksstory::Mode::SCENE) return Usage();
  return japanese ? jp::RunStoryTool(args) : us::RunStoryTool(args);
}
