// ks-town: a camp, town or shop screen run as the game runs it, headless.
//
//   ks-town [--edition us|jp] --state S [--set F=V ...] [--member M:F=V,...]
//           [--store ID=N ...] [--passes N] [--stop-at P] [--answer ITEM ...]
//
// Mounts the deployed disc (KS_DEPLOY_DIR), runs the boot pass, empties the
// roster and the depot, sets gState fields by their names in game_state.h
// ("name[i]" for an entry of an array), depot counts, and roster fields of
// members 1..12 (present, pathB, advFirst, advSecond, weapon, head, body,
// carry1, carry2, level: that level's experience threshold); refreshes the
// present members' units and writes their category and type when given;
// then runs up to N passes (600) of state S, every text window taken as
// read at once, on a clock that moves only when slept on, and stops after
// the pass in which primary becomes P.
//
// Inputs, in order: "W:L" answers line L of window W ("W:x" cancels) in the
// first pass, ten or more after the previous input, in which window W has
// the focus and is open; "circle@N", "cross@N", "up@N" and "down@N" press
// the button N passes after the previous input.
//
// Output, each line after "N: " (the pass, from 1): "sound 0x%04X", "music
// track T", "fade in|out B S", "picture F", "message file F", "text L N"
// (layout, line), "portrait ID P", "box" and the nine text-box numbers,
// "print \"TEXT\"" (escaped), "answer W L" (255 a cancel), "press
// circle|cross|up|down", "primary P" when it changed. At the end: "end primary ...
// cameraMode Z", "item ID N" per depot count, "member M weapon W head H body
// B carried C1 C2 path P adv A1 A2" per present member. Bad arguments: the
// usage, status 2.
#include <climits>
#include <cstring>
#include <string>

#include "tools/common/cli_args.h"
#include "tools/town/town_tool.h"

namespace {

using kstown::Usage;

// Any whole number; the field it goes into checks its own range.
bool ParseLong(const std::string& text, long long* out) {
  return kstools::ParseLong(text.c_str(), LLONG_MIN, LLONG_MAX, out);
}

// "NAME=VALUE"
bool SplitAssign(const std::string& text, std::string* name, long long* value) {
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  *name = text.substr(0, eq);
  return ParseLong(text.substr(eq + 1), value);
}

bool ParseMember(const std::string& text, kstown::Args* args) {
  const std::size_t colon = text.find(':');
  int member = 0;
  if (colon == std::string::npos || !kstools::ParseInt(text.substr(0, colon).c_str(), 1, 12, &member)) return false;
  std::string rest = text.substr(colon + 1);
  if (rest.empty()) return false;
  for (std::size_t start = 0; start <= rest.size();) {
    std::size_t comma = rest.find(',', start);
    if (comma == std::string::npos) comma = rest.size();
    kstown::MemberValue v{member, "", 0};
    if (!SplitAssign(rest.substr(start, comma - start), &v.field, &v.value)) return false;
    args->members.push_back(v);
    start = comma + 1;
  }
  return true;
}

bool ParseInput(const std::string& text, kstown::Input* in) {
  const std::size_t at = text.find('@');
  if (at != std::string::npos) {
    const std::string button = text.substr(0, at);
    if (button != "circle" && button != "cross" && button != "up" && button != "down") return false;
    in->press = true;
    in->button = button;
    return kstools::ParseInt(text.substr(at + 1).c_str(), 0, 1000000, &in->after);
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || !kstools::ParseInt(text.substr(0, colon).c_str(), 0, 255, &in->window))
    return false;
  const std::string line = text.substr(colon + 1);
  if (line == "x") {
    in->line = 255;
    return true;
  }
  return kstools::ParseInt(line.c_str(), 1, 254, &in->line);
}

}  // namespace

int main(int argc, char** argv) {
  kstown::Args args;
  bool japanese = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // The list options take every argument up to the next option.
    auto values = [&](auto take) {
      int n = 0;
      while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) {
        if (!take(std::string(argv[++i]))) return false;
        ++n;
      }
      return n > 0;
    };
    if (a == "--set") {
      if (!values([&](const std::string& v) {
            kstown::FieldValue f;
            if (!SplitAssign(v, &f.field, &f.value)) return false;
            args.sets.push_back(f);
            return true;
          }))
        return Usage();
    } else if (a == "--member") {
      if (!values([&](const std::string& v) { return ParseMember(v, &args); })) return Usage();
    } else if (a == "--store") {
      if (!values([&](const std::string& v) {
            std::string id;
            long long count = 0;
            kstown::StoreCount s{};
            if (!SplitAssign(v, &id, &count) || !kstools::ParseInt(id.c_str(), 0, 149, &s.item) || count < -32768 ||
                count > 32767)
              return false;
            s.count = static_cast<int>(count);
            args.stores.push_back(s);
            return true;
          }))
        return Usage();
    } else if (a == "--answer") {
      if (!values([&](const std::string& v) {
            kstown::Input in;
            if (!ParseInput(v, &in)) return false;
            args.inputs.push_back(in);
            return true;
          }))
        return Usage();
    } else if (i + 1 >= argc) {
      return Usage();
    } else if (a == "--edition") {
      if (!kstools::ParseEdition(argv[++i], &japanese)) return Usage();
    } else if (a == "--state") {
      if (!kstools::ParseInt(argv[++i], 0, 98, &args.state)) return Usage();
    } else if (a == "--passes") {
      if (!kstools::ParseInt(argv[++i], 1, 1000000, &args.passes)) return Usage();
    } else if (a == "--stop-at") {
      if (!kstools::ParseInt(argv[++i], 0, 255, &args.stopAt)) return Usage();
    } else {
      return Usage();
    }
  }
  if (args.state < 0) return Usage();
  return japanese ? jp::RunTownTool(args) : us::RunTownTool(args);
}
