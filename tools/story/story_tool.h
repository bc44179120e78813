// ks-story: where one edition's story router or scene set-up sends the game
// from a given story step, what a step's scene is made of, and a scene's
// set-up run on the deployment's disc. The work is edition code, compiled
// once per edition; the command line picks the copy.
#pragma once

#include <string>

namespace ksstory {

enum class Mode { ROUTE, SETUP, ROW, SCENE };

struct Args {
  Mode mode = Mode::ROUTE;
  int state = 15;
  int step = 0;
  int endFlag = 0;
  std::string sceneFile;  // scene: bytes that replace the loaded scene file
  int passes = 2;         // scene: object passes
};

}  // namespace ksstory

namespace us {
int RunStoryTool(const ksstory::Args& args);
}
namespace jp {
int RunStoryTool(const ksstory::Args& args);
}
