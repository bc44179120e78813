// ks-fx: the screen fade, the animation steppers and the unit billboard,
// outside the game.
//
//   ks-fx fade [--edition us|jp] out|in RATE STEP FRAMES [--from C]
//       FadeScreenOut/In(RATE, STEP) on the fade object (colour C, default
//       0), then FRAMES runs of its handler:
//       "frame F state S colour R,G,B drawn D" (D: the quad was linked).
//   ks-fx anim [--edition us|jp] [--triple|--actor] --calls N WORD...
//       the stepper N times on the sequence (--actor: bytes, negative ones
//       signed; no words: a null sequence):
//       "call C sprite S state T done D shape H" (--actor adds
//       " side X height Y along A").
//   ks-fx billboard [--edition us|jp] FRAME COLOURSET [BLEND]
//       "row=R column=C rect=U,V,W,H shape=S code=0xNN": the page's row and
//       column in the blended page table, the texture rectangle, the size
//       class and the quad's code.
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/cli_args.h"
#include "tools/fx/fx_tool.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ks-fx fade [--edition us|jp] out|in RATE STEP FRAMES [--from C]\n"
               "       ks-fx anim [--edition us|jp] [--triple|--actor] --calls N WORD...\n"
               "       ks-fx billboard [--edition us|jp] FRAME COLOURSET [BLEND]\n");
  return 2;
}

bool Ints(const std::vector<std::string>& text, size_t from, std::vector<int>* out) {
  for (size_t i = from; i < text.size(); ++i) {
    int v = 0;
    if (!kstools::ParseInt(text[i].c_str(), &v)) return false;
    out->push_back(v);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  ksfx::Args args;
  const std::string mode = argv[1];
  if (mode == "fade") {
    args.mode = ksfx::Mode::kFade;
  } else if (mode == "anim") {
    args.mode = ksfx::Mode::kAnim;
  } else if (mode == "billboard") {
    args.mode = ksfx::Mode::kBillboard;
  } else {
    return Usage();
  }
  bool japanese = false;
  bool haveCalls = false;
  std::vector<std::string> rest;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--edition" && i + 1 < argc) {
      if (!kstools::ParseEdition(argv[++i], &japanese)) return Usage();
    } else if (a == "--from" && i + 1 < argc && args.mode == ksfx::Mode::kFade) {
      if (!kstools::ParseInt(argv[++i], 0, 255, &args.from)) return Usage();
    } else if (a == "--calls" && i + 1 < argc && args.mode == ksfx::Mode::kAnim) {
      if (!kstools::ParseInt(argv[++i], 0, INT_MAX, &args.calls)) return Usage();
      haveCalls = true;
    } else if (a == "--triple" && args.mode == ksfx::Mode::kAnim) {
      args.stepper = ksfx::Stepper::kTriple;
    } else if (a == "--actor" && args.mode == ksfx::Mode::kAnim) {
      args.stepper = ksfx::Stepper::kActor;
    } else {
      rest.push_back(a);
    }
  }
  std::vector<int> n;
  switch (args.mode) {
    case ksfx::Mode::kFade:
      if (rest.size() != 4 || (rest[0] != "out" && rest[0] != "in") || !Ints(rest, 1, &n)) return Usage();
      args.fadeIn = rest[0] == "in";
      args.rate = n[0];
      args.step = n[1];
      args.frames = n[2];
      if (args.frames < 0) return Usage();
      break;
    case ksfx::Mode::kAnim:
      if (!haveCalls || !Ints(rest, 0, &args.words)) return Usage();
      break;
    case ksfx::Mode::kBillboard:
      if (rest.size() < 2 || rest.size() > 3 || !Ints(rest, 0, &n)) return Usage();
      args.frame = n[0];
      args.colourSet = n[1];
      args.blend = n.size() > 2 ? n[2] : 0;
      break;
  }
  return japanese ? jp::RunFxTool(args) : us::RunFxTool(args);
}
