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
//   ks-text type [--edition us|jp] [--speed S] [--fps 30|60]
//                [--press F:circle|cross]... TEXT
//       types TEXT ("\n" a new line) as message 0 in a text window of
//       layout 1, the button newly pressed on frame F, and prints after each
//       frame `frame F step S column C line L printed N signal G`, then
//       `closed frame F`; 600 frames at most.
//   ks-text gauge [--edition us|jp] health|exp VALUE
//       the ten gauge cells of a health ratio or an expPercent:
//       `cells` and ` %02X` per cell.
//   ks-text panel [--edition us|jp] [--variant V] HP MAX RATIO LEVEL
//       the unit panel of a side-1 unit (on plains; off the map for variant
//       2): `row R:` and ` %02X` per cell of each row it writes.
//   ks-text popup [--edition us|jp] BEFORE AFTER MAX VBEFORE VAFTER [--damage D]
//       the unit pop-up over unit 1 on tile (0, 0) with the stashes as the
//       actions set them: `frame F shown S bar B` while it lives (S the
//       shown value, B the bar's right end minus its left), `spawn 51` when
//       the number appears, `end frame F`.
#include <climits>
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
               "       ks-text box [--edition us|jp] ID TEXTX TEXTY W H SX SY STYLE LINES\n"
               "       ks-text type [--edition us|jp] [--speed S] [--fps 30|60] [--press F:circle|cross]... TEXT\n"
               "       ks-text gauge [--edition us|jp] health|exp VALUE\n"
               "       ks-text panel [--edition us|jp] [--variant V] HP MAX RATIO LEVEL\n"
               "       ks-text popup [--edition us|jp] BEFORE AFTER MAX VBEFORE VAFTER [--damage D]\n");
  return 2;
}

// "F:circle" or "F:cross".
bool ParsePress(const std::string& text, kstext::Press* out) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  const std::string button = text.substr(colon + 1);
  if (!ParseInt(text.substr(0, colon).c_str(), 1, 600, &out->frame)) return false;
  if (button == "circle") out->buttons = 0x20;
  else if (button == "cross") out->buttons = 0x40;
  else return false;
  return true;
}

// "\n" in the argument is a new line.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  kstext::Args args;
  const std::string mode = argv[1];
  if (mode == "message") args.command = kstext::Command::kMessage;
  else if (mode == "print") args.command = kstext::Command::kPrint;
  else if (mode == "box") args.command = kstext::Command::kBox;
  else if (mode == "type") args.command = kstext::Command::kType;
  else if (mode == "gauge") args.command = kstext::Command::kGauge;
  else if (mode == "panel") args.command = kstext::Command::kPanel;
  else if (mode == "popup") args.command = kstext::Command::kPopup;
  else return Usage();
  const bool print = args.command == kstext::Command::kPrint;
  const bool type = args.command == kstext::Command::kType;
  bool japanese = false;
  std::vector<std::string> rest;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // Each number in the range of the field it goes into.
    int* option = nullptr;
    long long low = INT_MIN, high = INT_MAX;
    if (print && a == "--layout") option = &args.layout;
    else if (print && a == "--columns") option = &args.columns;
    else if (print && a == "--gap") option = &args.gap;
    else if (print && a == "--colour") option = &args.colour;
    else if (type && a == "--speed") option = &args.speed, low = 0, high = 255;
    else if (args.command == kstext::Command::kPanel && a == "--variant") option = &args.variant;
    else if (args.command == kstext::Command::kPopup && a == "--damage") option = &args.damage, low = -32768, high = 32767;
    if (option) {
      if (i + 1 >= argc || !ParseInt(argv[++i], low, high, option)) return Usage();
    } else if (type && a == "--fps") {
      if (i + 1 >= argc || !ParseInt(argv[++i], 30, 60, &args.fps) || (args.fps != 30 && args.fps != 60))
        return Usage();
    } else if (type && a == "--press") {
      kstext::Press press;
      if (i + 1 >= argc || !ParsePress(argv[++i], &press)) return Usage();
      args.presses.push_back(press);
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
    case kstext::Command::kType:
      if (rest.size() != 1) return Usage();
      args.text = Unescaped(rest[0]);
      break;
    case kstext::Command::kGauge:
      if (rest.size() != 2 || (rest[0] != "health" && rest[0] != "exp")) return Usage();
      args.experience = rest[0] == "exp";
      rest.erase(rest.begin());
      [[fallthrough]];
    case kstext::Command::kPanel:
    case kstext::Command::kPopup: {
      const std::size_t want = args.command == kstext::Command::kGauge ? 1 : args.command == kstext::Command::kPanel ? 4 : 5;
      if (rest.size() != want) return Usage();
      // 16-bit values, signed but for the panel's level (a byte) and the
      // pop-up's maximum and value after (unsigned).
      for (std::size_t k = 0; k < rest.size(); ++k) {
        const bool level = args.command == kstext::Command::kPanel && k == 3;
        const bool unsignedWord = args.command == kstext::Command::kPopup && (k == 2 || k == 4);
        int v;
        if (!ParseInt(rest[k].c_str(), level || unsignedWord ? 0 : -32768, level ? 255 : unsignedWord ? 65535 : 32767, &v))
          return Usage();
        args.values.push_back(v);
      }
      break;
    }
  }
  return japanese ? jp::RunTextTool(args) : us::RunTextTool(args);
}
