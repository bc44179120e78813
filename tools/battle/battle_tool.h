// ks-battle: one edition's battle entry on the deployment's disc, or a
// battle fixture in its place. The work is edition code, compiled once per
// edition; the command line picks the copy.
#pragma once

#include <string>
#include <vector>

namespace ksbattle {

// Buttons held on passes first..last and newly pressed on `first`.
struct PadLine {
  int first = 0;
  int last = 0;
  unsigned buttons = 0;
};

struct Args {
  int map = -1;
  int state = 3;
  int passes = 5;
  const char* effect = nullptr;  // --effect KIND[@R,C]; parsed by the edition side
  std::string fixture;   // a battle fixture in place of the stage
  int turnOver = 0;      // enemyPhase 1 before this pass (0: never)
  std::vector<PadLine> pad;
};

// Parses a pad file's text: lines "P[-Q] BUTTON[+BUTTON...]" (up down left
// right circle cross square triangle start l1 r1 ext2 ext3), '#' comments.
// False with a message in *error on a bad line.
bool ParsePadScript(const std::string& text, std::vector<PadLine>* lines, std::string* error);

}  // namespace ksbattle

namespace us {
int RunBattleTool(const ksbattle::Args& args);
}
namespace jp {
int RunBattleTool(const ksbattle::Args& args);
}
