// ks-unit: one edition's unit map objects run alone, unpaced, on the
// arguments of the command line; the command line picks the edition's copy.
#pragma once

#include <string>
#include <vector>

namespace ksunit {

enum class Mode { kRun, kFarewell, kTalk };

// An event of `run`, applied before frame `frame`.
struct Event {
  enum Type { kPost, kWalk } type = kPost;
  int frame = 0;
  int row = 0, column = 0;  // post: the cell; walk: the destination
  int code = 0, argument = 0;
  int unit = 0;  // walk: the unit id
};

struct Args {
  Mode mode = Mode::kRun;
  std::string fixture;
  int frames = 200;
  std::vector<Event> events;
  int character = 0, tag = 0, map = 0;
  int b18 = 0, b19 = 0;
};

}  // namespace ksunit

namespace us {
int RunUnitTool(const ksunit::Args& args);
}
namespace jp {
int RunUnitTool(const ksunit::Args& args);
}
