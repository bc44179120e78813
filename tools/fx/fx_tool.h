// ks-fx: one edition's fade object, animation steppers, unit billboard or an
// effect kind on a battle fixture, on arguments from the command line. The work is edition code, compiled once
// per edition; the command line picks the copy.
#pragma once

#include <string>
#include <vector>

#include "tools/fx/effect_options.h"

namespace ksfx {

enum class Mode { kFade, kAnim, kBillboard, kEffect };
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
  // effect
  std::string fixture;
  EffectOptions effect;
  int effectFrames = 300;
  std::string ppmDir;  // empty: no pictures
};

}  // namespace ksfx

namespace us {
int RunFxTool(const ksfx::Args& args);
int RunEffectTool(const ksfx::Args& args);
}
namespace jp {
int RunFxTool(const ksfx::Args& args);
int RunEffectTool(const ksfx::Args& args);
}
