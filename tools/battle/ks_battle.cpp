// ks-battle: a battle entered as the game enters it, headless and unpaced
// (the clock moves only when the game sleeps).
//
//   ks-battle [--edition us|jp] --map N [--state S] [--passes K]
//             [--fixture FILE] [--turn-over P] [--pad FILE]
//       boots from the disc of KS_DEPLOY_DIR, sets primary S (default 3)
//       and mapNum N, and runs at most K main-loop passes (default 5),
//       stopping after the first pass whose primary state differs from the
//       first one's. As they happen it prints "fade out B S", "fade in B
//       S", "sound 0xWWWW", "music track T", "unit id=I side=S row=R
//       column=C", "turn T", "phase enemy", "phase player", "outcome O",
//       "gold G", "scene S", "cursor R C" (the map cursor's row and column,
//       when they change), "window open W" and "window close W" (every
//       open and close call), "answer 0xAAAA" (the window answer as
//       published in the pass, else as the pass left it, when non-zero),
//       and "spawn K" for every object new in slots 20..349 of kind 2 or
//       more (also those handlers create and free within the frame); at
//       the end of each pass "pass P primary A secondary B state3 C" (a
//       pass whose state handler changes the primary state ends there).
//   --fixture FILE: a battle fixture (docs/battle-fixture.md) in place of
//       the stage: its units with their unit map objects, the standing
//       battle objects and the condition object of its mapNum, input
//       unlocked, no intro, in a primary state of the tool's own that does
//       nothing (--map is then not needed).
//   --turn-over P: enemyPhase becomes 1 before pass P ("TURN OVER").
//   --pad FILE: lines "P[-Q] BUTTON[+BUTTON...]": the buttons (up down left
//       right circle cross square triangle start l1 r1 ext2 ext3) held on
//       passes P..Q and newly pressed on pass P, put into the pad words
//       right after the frame's pad read.
//   --effect KIND[@R,C] arms the effect trigger (logic/effects/
//       effect_trigger.h) once: KIND is spawned on tile R,C (the lowest-id
//       unit's without one) before the objects of the pass after the turn
//       controller appears, printing "effect K row R column C pass P", then
//       "effect done pass P" (effectDone became 1) and "effect ended pass P"
//       (the object was freed).
#include <cstdio>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "host/platform/input_registry.h"
#include "tools/battle/battle_tool.h"
#include "tools/common/cli_args.h"
#include "tools/common/input_file.h"
#include "tools/common/virtual_clock.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ks-battle [--edition us|jp] --map N [--state S] [--passes K] [--effect KIND[@R,C]] "
               "[--fixture FILE] [--turn-over P] [--pad FILE]\n");
  return 2;
}

struct ButtonName {
  const char* name;
  unsigned bit;
};
constexpr ButtonName kButtons[] = {
    {"up", 0x1000},   {"down", 0x4000},    {"left", 0x8000},     {"right", 0x2000}, {"circle", 0x20},
    {"cross", 0x40},  {"square", 0x80},    {"triangle", 0x10},   {"start", 0x800},  {"l1", 0x4},
    {"r1", 0x8},      {"ext2", 0x40000},   {"ext3", 0x80000},
};

bool ReadText(const std::string& path, std::string* text) {
  kstools::Input in = kstools::OpenInput(path, 1 << 20);
  std::vector<std::uint8_t> bytes;
  if (!in.file || !kstools::ReadAll(in, &bytes)) {
    std::fprintf(stderr, "ks-battle: cannot read %s%s%s\n", path.c_str(),
                 in.status == kstools::InputStatus::Refused ? ": " : "", in.reason.c_str());
    return false;
  }
  text->assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

namespace ksbattle {

bool ParsePadScript(const std::string& text, std::vector<PadLine>* lines, std::string* error) {
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string passes, buttons, extra;
    if (!(words >> passes)) continue;
    PadLine p;
    const auto dash = passes.find('-');
    const bool ok = kstools::ParseInt(passes.substr(0, dash).c_str(), 1, 100000000, &p.first) &&
                    (dash == std::string::npos
                         ? (p.last = p.first, true)
                         : kstools::ParseInt(passes.substr(dash + 1).c_str(), p.first, 100000000, &p.last));
    if (!ok || !(words >> buttons) || (words >> extra)) {
      *error = "line " + std::to_string(n) + ": expected P[-Q] BUTTON[+BUTTON...]";
      return false;
    }
    std::istringstream names(buttons);
    std::string name;
    while (std::getline(names, name, '+')) {
      unsigned bit = 0;
      for (const ButtonName& b : kButtons)
        if (name == b.name) bit = b.bit;
      if (!bit) {
        *error = "line " + std::to_string(n) + ": unknown button '" + name + "'";
        return false;
      }
      p.buttons |= bit;
    }
    lines->push_back(p);
  }
  return true;
}

}  // namespace ksbattle

int main(int argc, char** argv) {
  ksbattle::Args args;
  bool japanese = false;
  std::string padFile;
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
    } else if (a == "--fixture") {
      args.fixture = argv[++i];
    } else if (a == "--turn-over") {
      if (!kstools::ParseInt(argv[++i], 1, 1000000, &args.turnOver)) return Usage();
    } else if (a == "--pad") {
      padFile = argv[++i];
    } else {
      return Usage();
    }
  }
  if (args.map < 0 && args.fixture.empty()) return Usage();
  // The fixture is read only after the boot pass has drawn (and a GPU
  // recording may have written): both files count as inputs from here.
  for (const std::string* path : {&args.fixture, &padFile}) {
    if (!path->empty()) platform::NoteProcessInput(path->c_str());
  }
  if (!padFile.empty()) {
    std::string text, error;
    if (!ReadText(padFile, &text)) return 2;
    if (!ksbattle::ParsePadScript(text, &args.pad, &error)) {
      std::fprintf(stderr, "ks-battle: %s: %s\n", padFile.c_str(), error.c_str());
      return 2;
    }
  }
  kstools::UseVirtualClock();
  return japanese ? jp::RunBattleTool(args) : us::RunBattleTool(args);
}
