// ks-unit: battle units' map objects outside the game, only the object
// pass, unpaced.
//
//   ks-unit run FIXTURE [--frames N] EVENT...
//       every unit of the battle fixture gets its unit map object on its
//       tile; N frames (200) of the object pass. Before frame F:
//         post:F:R,C:CODE[:ARG]  effectDone and unitSignal cleared, CODE
//                                (and ARG) posted in the cell of R, C
//         walk:F:ID:R,C          the movement range flooded from unit ID's
//                                tile, the path to R, C traced, effectDone
//                                cleared, the walk posted on its tile
//       After each frame, where changed (frame 1: all):
//       "frame F unit U state S", "frame F unit U tile R,C" (its sprite's),
//       "frame F unit U gone", "frame F effect E", "frame F signal S";
//       at the end "cell R,C CODE" for every command left in the bounds.
//   ks-unit farewell CHAR TAG MAP [--b18 N] [--b19 N]
//       the farewell a fallen unit of unit type 0 with that character and
//       tag chooses on map MAP:
//       "portrait P line L next S b18 N b19 N" (the bytes after the choice).
//   ks-unit talk CHAR MAP
//       the map talk (code 32) of such a unit: "talk C P L" or "no talk",
//       then "b18 N b24 N".
// Every mode takes --edition us|jp. Bad arguments: usage, status 2.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/common/cli_args.h"
#include "tools/unit/unit_tool.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ks-unit run FIXTURE [--frames N] EVENT... [--edition us|jp]\n"
               "         EVENT: post:F:R,C:CODE[:ARG] or walk:F:ID:R,C\n"
               "       ks-unit farewell CHAR TAG MAP [--b18 N] [--b19 N] [--edition us|jp]\n"
               "       ks-unit talk CHAR MAP [--edition us|jp]\n");
  return 2;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = s.find(sep, at);
    out.push_back(s.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) return out;
    at = end + 1;
  }
}

bool ParseTile(const std::string& s, int* row, int* column) {
  const std::vector<std::string> p = Split(s, ',');
  return p.size() == 2 && kstools::ParseInt(p[0].c_str(), 0, 27, row) && kstools::ParseInt(p[1].c_str(), 0, 63, column);
}

bool ParseEvent(const std::string& s, ksunit::Event* e) {
  const std::vector<std::string> p = Split(s, ':');
  if (p.size() < 2 || !kstools::ParseInt(p[1].c_str(), 1, INT_MAX, &e->frame)) return false;
  if (p[0] == "post" && (p.size() == 4 || p.size() == 5)) {
    e->type = ksunit::Event::kPost;
    return ParseTile(p[2], &e->row, &e->column) && kstools::ParseInt(p[3].c_str(), 0, 255, &e->code) &&
           (p.size() == 4 || kstools::ParseInt(p[4].c_str(), 0, 255, &e->argument));
  }
  if (p[0] == "walk" && p.size() == 4) {
    e->type = ksunit::Event::kWalk;
    return kstools::ParseInt(p[2].c_str(), 1, 39, &e->unit) && ParseTile(p[3], &e->row, &e->column);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  ksunit::Args a;
  const std::string mode = argv[1];
  if (mode == "run")
    a.mode = ksunit::Mode::kRun;
  else if (mode == "farewell")
    a.mode = ksunit::Mode::kFarewell;
  else if (mode == "talk")
    a.mode = ksunit::Mode::kTalk;
  else
    return Usage();
  bool japanese = false;
  std::vector<std::string> rest;
  for (int i = 2; i < argc; ++i) {
    const std::string s = argv[i];
    const bool value = i + 1 < argc;
    if (s == "--edition" && value) {
      if (!kstools::ParseEdition(argv[++i], &japanese)) return Usage();
    } else if (s == "--frames" && value && a.mode == ksunit::Mode::kRun) {
      if (!kstools::ParseInt(argv[++i], 1, 1000000, &a.frames)) return Usage();
    } else if (s == "--b18" && value && a.mode == ksunit::Mode::kFarewell) {
      if (!kstools::ParseInt(argv[++i], 0, 255, &a.b18)) return Usage();
    } else if (s == "--b19" && value && a.mode == ksunit::Mode::kFarewell) {
      if (!kstools::ParseInt(argv[++i], 0, 255, &a.b19)) return Usage();
    } else if (s.rfind("--", 0) == 0) {
      return Usage();
    } else {
      rest.push_back(s);
    }
  }
  switch (a.mode) {
    case ksunit::Mode::kRun:
      if (rest.empty()) return Usage();
      a.fixture = rest[0];
      for (std::size_t i = 1; i < rest.size(); ++i) {
        ksunit::Event e;
        if (!ParseEvent(rest[i], &e)) return Usage();
        a.events.push_back(e);
      }
      break;
    case ksunit::Mode::kFarewell:
      if (rest.size() != 3 || !kstools::ParseInt(rest[0].c_str(), 0, 255, &a.character) ||
          !kstools::ParseInt(rest[1].c_str(), 0, 255, &a.tag) || !kstools::ParseInt(rest[2].c_str(), 0, 255, &a.map))
        return Usage();
      break;
    case ksunit::Mode::kTalk:
      if (rest.size() != 2 || !kstools::ParseInt(rest[0].c_str(), 0, 255, &a.character) ||
          !kstools::ParseInt(rest[1].c_str(), 0, 255, &a.map))
        return Usage();
      break;
  }
  return japanese ? jp::RunUnitTool(a) : us::RunUnitTool(a);
}
