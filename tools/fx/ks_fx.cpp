// ks-fx: the screen fade, the animation steppers, the unit billboard and the
// battle effects, outside the game.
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
//   ks-fx effect [--edition us|jp] FIXTURE KIND [--at R,C] [--link ID]
//         [--cursor R,C] [--set NAME=V]... [--frames N] [--pitch P] [--prefill Q] [--free F]
//         [--then F:KIND] [--step F:KIND=S] [--done F:V] [--ppm DIR]
//       KIND on tile R,C of the battle fixture (default: the lowest-id
//       unit's), N frames (300) of the object pass under a camera over the
//       map's centre (tools/fx/effect_run.h). Per frame:
//       "frame F quads Q refused R live L hidden H done D tint R,G,B
//       cam P,Y,Z scale X,Y,Z,E draws N prims HASH light X,Y,Z", then its events
//       "frame F spawn K" (kind 2 and above, also those freed at once),
//       "frame F sound 0xWWWW", "frame F fade out|in B S" and "frame F end"
//       (the spawned object freed); last "summary peak-quads Q at F
//       refused R cpu-us max X frame-share P%". --link: unit ID's sprite
//       as the linked object; --cursor: the map cursor's tile
//       (mapCursorZ, mapCursorX); --set: a spawner field (docs/effects.md);
//       --prefill: Q quads taken each frame before the objects; --free: the
//       pool filled to F free slots once KIND is in; before frame F --then
//       spawns KIND on the tile, --step sets the first KIND's step, --done
//       sets effectDone; --ppm: DIR/frame_NNNN.ppm of each frame.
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
               "       ks-fx billboard [--edition us|jp] FRAME COLOURSET [BLEND]\n"
               "       ks-fx effect [--edition us|jp] FIXTURE KIND [--at R,C] [--link ID] [--cursor R,C]\n"
               "             [--set NAME=V]...\n"
               "             [--frames N] [--pitch P] [--prefill Q] [--free F] [--then F:KIND]\n"
               "             [--step F:KIND=S] [--done F:V] [--ppm DIR]\n");
  return 2;
}

// The numbers from text[from] on, each from low to high.
bool Ints(const std::vector<std::string>& text, size_t from, std::vector<int>* out, long long low = INT_MIN,
          long long high = INT_MAX) {
  for (size_t i = from; i < text.size(); ++i) {
    int v = 0;
    if (!kstools::ParseInt(text[i].c_str(), low, high, &v)) return false;
    out->push_back(v);
  }
  return true;
}

// "A<sep>B" with both numbers in range.
bool Pair(const std::string& text, char sep, long lowA, long highA, long lowB, long highB, int* a, int* b) {
  const std::size_t at = text.find(sep);
  if (at == std::string::npos) return false;
  return kstools::ParseInt(text.substr(0, at).c_str(), lowA, highA, a) &&
         kstools::ParseInt(text.substr(at + 1).c_str(), lowB, highB, b);
}

int ParseEffect(int argc, char** argv, ksfx::Args* args, bool* japanese) {
  ksfx::EffectOptions& e = args->effect;
  std::vector<std::string> rest;
  constexpr long kFrames = 1000000;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    const bool value = i + 1 < argc;
    const std::string v = value ? argv[i + 1] : "";
    int x = 0, y = 0;
    if (a == "--edition" && value) {
      if (!kstools::ParseEdition(argv[++i], japanese)) return Usage();
    } else if (a == "--at" && value) {
      if (!Pair(v, ',', 0, 63, 0, 63, &e.row, &e.column)) return Usage();
      ++i;
    } else if (a == "--cursor" && value) {
      if (!Pair(v, ',', 0, 63, 0, 63, &e.cursorRow, &e.cursorColumn)) return Usage();
      ++i;
    } else if (a == "--link" && value) {
      if (!kstools::ParseInt(argv[++i], 1, 39, &e.linkUnit)) return Usage();
    } else if (a == "--set" && value) {
      const std::size_t eq = v.find('=');
      long long n = 0;
      if (eq == std::string::npos || eq == 0 || !kstools::ParseInt(v.substr(eq + 1).c_str(), &x)) return Usage();
      n = x;
      e.fields.push_back({v.substr(0, eq), n});
      ++i;
    } else if (a == "--frames" && value) {
      if (!kstools::ParseInt(argv[++i], 0, kFrames, &args->effectFrames)) return Usage();
    } else if (a == "--pitch" && value) {
      if (!kstools::ParseInt(argv[++i], -32768, 32767, &e.pitch)) return Usage();
    } else if (a == "--prefill" && value) {
      if (!kstools::ParseInt(argv[++i], 0, 1300, &e.prefill)) return Usage();
    } else if (a == "--free" && value) {
      if (!kstools::ParseInt(argv[++i], 0, 329, &e.freeSlots)) return Usage();
    } else if (a == "--then" && value) {
      if (!Pair(v, ':', 1, kFrames, 2, 803, &x, &y)) return Usage();
      e.thens.push_back({x, y});
      ++i;
    } else if (a == "--step" && value) {
      const std::size_t eq = v.find('=');
      int s = 0;
      if (eq == std::string::npos || !Pair(v.substr(0, eq), ':', 1, kFrames, 2, 803, &x, &y) ||
          !kstools::ParseInt(v.substr(eq + 1).c_str(), 0, 65535, &s))
        return Usage();
      e.steps.push_back({x, y, s});
      ++i;
    } else if (a == "--done" && value) {
      if (!Pair(v, ':', 1, kFrames, 0, 0x7FFFFFFF, &x, &y)) return Usage();
      e.dones.push_back({x, y});
      ++i;
    } else if (a == "--ppm" && value) {
      args->ppmDir = argv[++i];
    } else if (a.size() > 1 && a[0] == '-' && (a[1] < '0' || a[1] > '9')) {
      return Usage();
    } else {
      rest.push_back(a);
    }
  }
  if (rest.size() != 2 || !kstools::ParseInt(rest[1].c_str(), 2, 803, &e.kind)) return Usage();
  args->fixture = rest[0];
  return 0;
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
  } else if (mode == "effect") {
    args.mode = ksfx::Mode::kEffect;
    bool japanese = false;
    if (const int status = ParseEffect(argc, argv, &args, &japanese)) return status;
    return japanese ? jp::RunFxTool(args) : us::RunFxTool(args);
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
      // Words of 16 bits, or bytes for the actor stepper; either signedness.
      if (!haveCalls || (args.stepper == ksfx::Stepper::kActor ? !Ints(rest, 0, &args.words, -128, 255)
                                                               : !Ints(rest, 0, &args.words, -32768, 65535)))
        return Usage();
      break;
    case ksfx::Mode::kBillboard:
      // The sprite and colour set are 16-bit fields, the blend a byte.
      if (rest.size() < 2 || rest.size() > 3 || !Ints(rest, 0, &n, -32768, 32767) || (n.size() > 2 && (n[2] < 0 || n[2] > 255)))
        return Usage();
      args.frame = n[0];
      args.colourSet = n[1];
      args.blend = n.size() > 2 ? n[2] : 0;
      break;
    case ksfx::Mode::kEffect:
      break;
  }
  return japanese ? jp::RunFxTool(args) : us::RunFxTool(args);
}
