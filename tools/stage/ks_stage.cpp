// ks-stage: a battle map's stage loading, or one sprite-sheet block through
// the sliced decoder, outside the game.
//
//   ks-stage map [--edition us|jp] N [--mesh FILE] [--tile R,C]...
//       loads map N as the battle does (the mesh from FILE, a block
//       {u32 n, n bytes}, or from the disc of KS_DEPLOY_DIR) and prints its
//       bounds, rows -1..28 of the height map (height/terrain code per
//       column) and each chosen tile's faces.
//   ks-stage sheet [--edition us|jp] BLOCK OUT
//       decodes BLOCK frame by frame, prints the frame count and writes the
//       45,056 uploaded bytes, read back from video memory, to OUT.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/stage/stage_tool.h"
#include "tools/common/cli_args.h"

using kstools::ParseInt;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ks-stage map [--edition us|jp] N [--mesh FILE] [--tile R,C]...\n"
               "       ks-stage sheet [--edition us|jp] BLOCK OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  ksstage::Args args;
  const std::string mode = argv[1];
  if (mode != "map" && mode != "sheet") return Usage();
  args.sheet = mode == "sheet";
  bool japanese = false;
  std::vector<std::string> rest;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--edition" && i + 1 < argc) {
      if (!kstools::ParseEdition(argv[++i], &japanese)) return Usage();
    } else if (a == "--mesh" && i + 1 < argc && !args.sheet) {
      args.mesh = argv[++i];
    } else if (a == "--tile" && i + 1 < argc && !args.sheet) {
      const std::string t = argv[++i];
      const std::size_t comma = t.find(',');
      int r, c;
      if (comma == std::string::npos || !ParseInt(t.substr(0, comma).c_str(), &r) ||
          !ParseInt(t.substr(comma + 1).c_str(), &c))
        return Usage();
      args.tiles.emplace_back(r, c);
    } else {
      rest.push_back(a);
    }
  }
  if (args.sheet) {
    if (rest.size() != 2) return Usage();
    args.block = rest[0];
    args.out = rest[1];
  } else if (rest.size() != 1 || !ParseInt(rest[0].c_str(), &args.map) || args.map < 0 || args.map > 255) {
    return Usage();
  }
  return japanese ? jp::RunStageTool(args) : us::RunStageTool(args);
}
