// ks-stage: what one edition's stage loading and sprite-sheet decoder make
// of a map or a sheet block. The work is edition code, compiled once per
// edition; the command line picks the copy.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ksstage {

struct Args {
  bool sheet = false;            // `sheet BLOCK OUT`, else `map N`
  int map = 0;
  std::string mesh;              // map: mesh block file instead of the disc
  std::vector<std::pair<int, int>> tiles;  // map: --tile R,C
  std::string block, out;        // sheet
};

}  // namespace ksstage

namespace us {
int RunStageTool(const ksstage::Args& args);
}
namespace jp {
int RunStageTool(const ksstage::Args& args);
}
