// ks-items's request, parsed by the process-wide main and answered by the
// chosen edition.
#pragma once

#include <vector>

namespace ksitems {

enum class Mode { Town, Item, Stock, Depot, Member, Compare, Gold };

struct StoreCount {
  int item;
  int count;
};

struct Request {
  Mode mode = Mode::Town;
  int values[5] = {};  // the mode's numbers in the order of its usage line
  bool prices = false;
  bool oneByte = false;
  std::vector<StoreCount> stores;
};

}  // namespace ksitems

namespace us {
int RunItemsTool(const ksitems::Request& r);
}
namespace jp {
int RunItemsTool(const ksitems::Request& r);
}
