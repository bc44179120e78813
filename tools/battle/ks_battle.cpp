// ks-battle: a battle entered as the game enters it, headless.
//
//   ks-battle [--edition us|jp] --map N [--state S] [--passes K]
//       boots from the disc of KS_DEPLOY_DIR, sets primary S (default 3)
//       and mapNum N, runs K main-loop passes (default 5) and prints, as
//       they happen, "fade out B S", "fade in B S", "sound 0xWWWW",
//       "music track T" and "unit id=I side=S row=R column=C"; after each
//       pass's state handler "spawn K" for every object new in slots
//       20..349, in slot order, then "pass P primary A secondary B state3 C".
//   --effect KIND[@R,C] arms the effect trigger (logic/effects/
//       effect_trigger.h) once: KIND is spawned on tile R,C (the lowest-id
//       unit's without one) before the objects of the pass after the turn
//       controller appears, printing "effect K row R column C pass P", then
//       "effect done pass P" (effectDone became 1) and "effect ended pass P"
//       (the object was freed).
#include <cstdio>
#include <string>

#include "tools/battle/battle_tool.h"
#include "tools/common/cli_args.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: ks-battle [--edition us|jp] --map N [--state S] [--passes K] [--effect KIND[@R,C]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ksbattle::Args args;
  bool japanese = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    if (a == "--edition") {
      if (!kstools::ParseEdition(argv[++i], &japanese)) return Usage();
    } else if (a == "--map") {
      if (!kstools::ParseInt(argv[++i], 0, 255, &args.map)) return Usage();
    } else if (a == "--state") {
      if (!kstools::ParseInt(argv[++i], 0, 98, &args.state)) return Usage();
    } else if (a == "--passes") {
      if (!kstools::ParseInt(argv[++i], 0, 1000000, &args.passes)) return Usage();
    } else if (a == "--effect") {
      args.effect = argv[++i];
    } else {
      return Usage();
    }
  }
  if (args.map < 0) return Usage();
  return japanese ? jp::RunBattleTool(args) : us::RunBattleTool(args);
}
