// ks-fx: one edition's fade object, animation steppers or unit billboard on
// arguments from the command line. The work is edition code, compiled once
// per edition; the command line picks the copy.
#pragma once

#include <string>
#include <vector>

namespace ksfx {

enum class Mode { kFade, kAnim, kBillboard };
enum class Stepper { kWords, kTriple, kActor };

struct Args {
  Mode mode = Mode::kFade;
  // fade
  bool fadeIn = false;
  int rate = 0, step = 0, frames = 0, from = 0;
  // anim
  Stepper stepper = Stepper::kWords;
  int calls = 0;
  std::vector<int> words;  // empty: a null sequence
  // billboard
  int frame = 0, colourSet = 0, blend = 0;
};

}  // namespace ksfx

namespace us {
int RunFxTool(const ksfx::Args& args);
}
namespace jp {
int RunFxTool(const ksfx::Args& args);
}
