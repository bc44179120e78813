// ks-town's arguments, parsed by the process-wide main and run by the
// chosen edition.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kstown {

inline int Usage() {
  std::fprintf(stderr,
               "usage: ks-town [--edition us|jp] --state S [--set F=V ...] [--member M:F=V,...] [--store ID=N ...]\n"
               "               [--passes N] [--stop-at P] [--answer W:L|W:x|circle@N|cross@N|up@N|down@N ...]\n");
  return 2;
}

struct FieldValue {
  std::string field;  // a gState field by its name in game_state.h; "name[i]" for an entry of an array
  long long value;
};

struct MemberValue {
  int member;  // 1..12
  std::string field;
  long long value;
};

struct StoreCount {
  int item;
  int count;
};

// One scripted input, given relative to the previous one.
struct Input {
  bool press = false;  // false: a list answer
  int window = 0;      // answer: handed over once this window has the focus and is open
  int line = 0;        // answer: 1-based line, 255 a cancel
  std::string button;  // press: "circle", "cross", "up" or "down"
  int after = 0;       // press: passes after the previous input; an answer waits ten or more
};

struct Args {
  int state = -1;
  std::vector<FieldValue> sets;
  std::vector<MemberValue> members;
  std::vector<StoreCount> stores;
  int passes = 600;
  int stopAt = -1;
  std::vector<Input> inputs;
};

}  // namespace kstown

namespace us {
int RunTownTool(const kstown::Args& args);
}
namespace jp {
int RunTownTool(const kstown::Args& args);
}
