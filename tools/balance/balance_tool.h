// ks-balance's words, parsed by the process-wide main and run by the chosen
// edition.
#pragma once

#include <string>
#include <vector>

namespace ksbalance {

struct Word {
  std::string name;       // on, off, marker, image, spell, learn, ...
  std::vector<int> args;  // checked against the word's table before running
};

}  // namespace ksbalance

namespace us {
int RunBalanceTool(const std::vector<ksbalance::Word>& words);
}
namespace jp {
int RunBalanceTool(const std::vector<ksbalance::Word>& words);
}
