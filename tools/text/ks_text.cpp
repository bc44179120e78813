// ks-text: message files, text printing and framed boxes, outside the game.
//
//   ks-text message [--edition us|jp] FILE
//       decodes a stored message file into an empty table and prints
//       `entry N: "TEXT"` for each entry that points at text.
//   ks-text print [--edition us] [--layout L] [--columns C] [--gap G]
//                 [--colour K] [--words] X Y TEXT
//       prints TEXT with the one-byte printer and lists each glyph drawn;
//       "#n" reads the string table of KS_DEPLOY_DIR's data file, if any.
//   ks-text box [--edition us|jp] ID TEXTX TEXTY W H SX SY STYLE LINES
//       builds a framed box and lists its sprites, glyph rows and positions.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/cli_args.h"
#include "tools/text/text_tool.h"

namespace {

using kstools::ParseInt;

int Usage() {
  std::fprintf(stderr,
               "usage: ks-text message [--edition us|jp] FILE\n"
               "       ks-text print [--edition us] [--layout L] [--columns C] [--gap G] [--colour K] [--words] X Y "
               "TEXT\n"
               "       ks-text box [--edition us|jp] ID TEXTX TEXTY W H SX SY STYLE LINES\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  kstext::Args args;
  const std::string mode = argv[1];
  if (mode == "message") args.command = kstext::Command::kMessage;
  else if (mode == "print") args.command = kstext::Command::kPrint;
  else if (mode == "box") args.command = kstext::Command::kBox;
  else return Usage();
  const bool print = args.command == kstext::Command::kPrint;
  bool japanese = false;
  std::vector<std::string> rest;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    int* option = nullptr;
    if (print && a == "--layout") option = &args.layout;
    else if (print && a == "--columns") option = &args.columns;
    else if (print && a == "--gap") option = &args.gap;
    else if (print && a == "--colour") option = &args.colour;
    if (option) {
      if (i + 1 >= argc || !ParseInt(argv[++i], option)) return Usage();
    } else if (a == "--edition" && i + 1 < argc) {
      if (!kstools::ParseEdition(argv[++i], &japanese)) return Usage();
    } else if (print && a == "--words") {
      args.words = true;
    } else {
      rest.push_back(a);
    }
  }
  switch (args.command) {
    case kstext::Command::kMessage:
      if (rest.size() != 1) return Usage();
      args.file = rest[0];
      break;
    case kstext::Command::kPrint:
      if (japanese) {
        std::fprintf(stderr, "ks-text: print draws one-byte text, which only the USA/Asia edition has\n");
        return 2;
      }
      if (rest.size() != 3 || !ParseInt(rest[0].c_str(), &args.x) || !ParseInt(rest[1].c_str(), &args.y))
        return Usage();
      args.text = rest[2];
      break;
    case kstext::Command::kBox:
      if (rest.size() != 9) return Usage();
      for (const std::string& r : rest) {
        int v;
        if (!ParseInt(r.c_str(), &v)) return Usage();
        args.box.push_back(v);
      }
      break;
  }
  return japanese ? jp::RunTextTool(args) : us::RunTextTool(args);
}
