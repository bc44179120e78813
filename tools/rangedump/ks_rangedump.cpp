// ks-rangedump: range fills and markers on a battle fixture.
//
//   ks-rangedump FILE OP...
//
// builds the battle fixture FILE and applies the operations in order:
//   fill R C B       FillMoveRange into layer 3
//   flood R C B      FloodMoveRange into layer 10
//   within R C N     MarkTilesWithin into layer 0
//   add R C N        AddTilesWithin into layer 0
//   adjacent R C F   MarkAdjacentTiles into layer 0
//   cross R C L      MarkCrossLines into layer 0
//   threat           MarkEnemyThreatArea
//   trace R C        TraceMovePath
// and prints the last operation's layer (the threat grid for `threat`)
// inside MapBounds, a row a line, cells in decimal separated by single
// spaces; after `trace`, the path bytes up to the end mark instead.
//
// Bad arguments: usage on standard error, status 2. A fixture that does not
// load: its message on standard error, status 1.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "logic/stage/stage_grids.h"
#include "logic/stage/range_grids.h"
#include "logic/combat/range_markers.h"
#include "tools/battlefixture/battle_fixture.h"
#include "tools/common/cli_args.h"

namespace ed = KS_EDITION_NS;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ks-rangedump FILE OP...\n"
               "  OP: fill R C B | flood R C B | within R C N | add R C N | adjacent R C F |\n"
               "      cross R C L | threat | trace R C\n");
  return 2;
}

bool Int(const char* text, int* out) { return kstools::ParseInt(text, -32768, 32767, out); }

void PrintCells(const u8* cells) {
  for (int r = ed::MapBounds.minRow; r <= ed::MapBounds.maxRow; ++r) {
    std::string line;
    for (int c = ed::MapBounds.minColumn; c <= ed::MapBounds.maxColumn; ++c) {
      if (!line.empty()) line += ' ';
      line += std::to_string(*ed::LayerCell(cells, r, c));
    }
    std::printf("%s\n", line.c_str());
  }
}

void PrintPath() {
  int end = 6;
  if (ed::PathBuffer[4] != ed::PATH_END || ed::PathBuffer[5] != ed::PATH_END) {
    while (end + 1 < ed::PATH_BUFFER_SIZE &&
           !(ed::PathBuffer[end] == ed::PATH_END && ed::PathBuffer[end + 1] == ed::PATH_END))
      end += 2;
    end = std::min(end + 2, ed::PATH_BUFFER_SIZE);
  }
  std::string line;
  for (int i = 0; i < end; ++i) {
    if (i) line += ' ';
    line += std::to_string(ed::PathBuffer[i]);
  }
  std::printf("%s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  struct Op {
    const char* name;
    int args;
  };
  static const Op kOps[] = {{"fill", 3},  {"flood", 3}, {"within", 3}, {"add", 3},
                            {"adjacent", 3}, {"cross", 3}, {"threat", 0}, {"trace", 2}};
  // Check every operation before the fixture is built.
  for (int i = 2; i < argc;) {
    const Op* op = nullptr;
    for (const Op& o : kOps)
      if (!std::strcmp(argv[i], o.name)) op = &o;
    if (!op || i + op->args > argc - 1) return Usage();
    int v;
    for (int k = 1; k <= op->args; ++k)
      if (!Int(argv[i + k], &v)) return Usage();
    i += 1 + op->args;
  }
  ed::BattleFixture fixture;
  if (!fixture.LoadFile(argv[1])) {
    std::fprintf(stderr, "ks-rangedump: %s\n", fixture.Error().c_str());
    return fixture.LoadFailure();
  }
  enum { kLayer, kThreat, kPath } shown = kLayer;
  const u8* cells = nullptr;
  for (int i = 2; i < argc;) {
    const std::string name = argv[i];
    int a[3] = {};
    const int n = name == "threat" ? 0 : name == "trace" ? 2 : 3;
    for (int k = 0; k < n; ++k) Int(argv[i + 1 + k], &a[k]);
    i += 1 + n;
    shown = kLayer;
    if (name == "fill") {
      ed::FillMoveRange(a[0], a[1], a[2], 3);
      cells = ed::RangeLayer(3);
    } else if (name == "flood") {
      ed::FloodMoveRange(a[0], a[1], a[2], ed::MOVE_LAYER_ID);
      cells = ed::RangeLayer(ed::MOVE_LAYER_ID);
    } else if (name == "within") {
      ed::MarkTilesWithin(a[0], a[1], a[2], 0);
      cells = ed::RangeLayer(0);
    } else if (name == "add") {
      ed::AddTilesWithin(a[0], a[1], a[2], 0);
      cells = ed::RangeLayer(0);
    } else if (name == "adjacent") {
      ed::MarkAdjacentTiles(a[0], a[1], 0, a[2]);
      cells = ed::RangeLayer(0);
    } else if (name == "cross") {
      ed::MarkCrossLines(a[0], a[1], a[2], 0);
      cells = ed::RangeLayer(0);
    } else if (name == "threat") {
      ed::MarkEnemyThreatArea();
      cells = ed::EnemyThreatGrid;
      shown = kThreat;
    } else {
      ed::TraceMovePath(a[0], a[1]);
      shown = kPath;
    }
  }
  if (shown == kPath)
    PrintPath();
  else
    PrintCells(cells);
  return 0;
}
