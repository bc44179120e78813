// ks-battle: one edition's battle entry on the deployment's disc. The work
// is edition code, compiled once per edition; the command line picks the
// copy.
#pragma once

namespace ksbattle {

struct Args {
  int map = -1;
  int state = 3;
  int passes = 5;
  const char* effect = nullptr;  // --effect KIND[@R,C]; parsed by the edition side
};

}  // namespace ksbattle

namespace us {
int RunBattleTool(const ksbattle::Args& args);
}
namespace jp {
int RunBattleTool(const ksbattle::Args& args);
}
