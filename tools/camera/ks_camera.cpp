// ks-camera: battle-map objects outside the game, only the object pass,
// unpaced, a line per frame.
//
//   ks-camera intro MAP [--yaw Y] [--press F]...
//       the battle intro on map MAP from pitch 384, yaw Y, zoom 640 with the
//       input locked; circle newly pressed on frame F:
//       "frame F step S pitch P yaw Y zoom Z", then on the frame it ends
//       "end frame F pitch P yaw Y zoom Z locked L ui U event E".
//   ks-camera shake strong|weak [--zoom Z]
//       "frame F zoom Z", then "end frame F zoom Z".
//   ks-camera cursor ROWS COLUMNS [--map N] [--yaw Y] [--resume R,C] PAD...
//       the map cursor on a flat ROWS x COLUMNS map from map N's start tile
//       (or a resumed battle's R, C); each PAD item BUTTONS:FRAMES (up,
//       down, left, right, cross, circle joined by '+', or none) is held in
//       turn from frame 2: "frame F column C row R".
//   ks-camera arc S Y0 E Y1 M
//       "frames N step H speed V" of the arc solver under gravity 3000.
//   ks-camera jump FROM TO
//       a unit's hop from tile (0,0) at height FROM to (0,1) at TO:
//       "start A", "frame F x X y Y" per frame, "end frames N x X y Y".
//   ks-camera flare KIND HEIGHT [--release F]
//       a flare of kind 290, 294 or 761 over a flat tile at HEIGHT, released
//       (effectDone 1) before frame F: "frame F step S phase P y Y size Z",
//       then "end frame F".
// Every mode takes --edition us|jp. Bad arguments: usage, status 2.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/camera/camera_tool.h"
#include "tools/common/cli_args.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ks-camera intro MAP [--yaw Y] [--press F]... [--edition us|jp]\n"
               "       ks-camera shake strong|weak [--zoom Z] [--edition us|jp]\n"
               "       ks-camera cursor ROWS COLUMNS [--map N] [--yaw Y] [--resume R,C] PAD... [--edition us|jp]\n"
               "         PAD: BUTTONS:FRAMES, BUTTONS up|down|left|right|cross|circle joined by '+', or none\n"
               "       ks-camera arc S Y0 E Y1 M [--edition us|jp]\n"
               "       ks-camera jump FROM TO [--edition us|jp]\n"
               "       ks-camera flare 290|294|761 HEIGHT [--release F] [--edition us|jp]\n");
  return 2;
}

bool ParseButtons(const std::string& text, unsigned* bits) {
  static const std::pair<const char*, unsigned> kNames[] = {
      {"up", 0x1000}, {"down", 0x4000}, {"left", 0x8000}, {"right", 0x2000}, {"cross", 0x40}, {"circle", 0x20}};
  *bits = 0;
  if (text == "none") return true;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('+', at);
    if (end == std::string::npos) end = text.size();
    const std::string name = text.substr(at, end - at);
    bool known = false;
    for (const auto& [n, bit] : kNames)
      if (name == n) {
        *bits |= bit;
        known = true;
      }
    if (!known) return false;
    at = end + 1;
  }
  return true;
}

bool ParsePad(const std::string& item, kscamera::PadItem* out) {
  const std::size_t colon = item.rfind(':');
  if (colon == std::string::npos) return false;
  return ParseButtons(item.substr(0, colon), &out->buttons) &&
         kstools::ParseInt(item.c_str() + colon + 1, 1, 100000, &out->frames);
}

bool ParseResume(const char* text, kscamera::Args* a) {
  const char* comma = std::strchr(text, ',');
  if (!comma) return false;
  const std::string row(text, comma);
  return kstools::ParseInt(row.c_str(), 0, 255, &a->resumeRow) && kstools::ParseInt(comma + 1, 0, 255, &a->resumeColumn);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  kscamera::Args a;
  const std::string mode = argv[1];
  static const std::pair<const char*, kscamera::Mode> kModes[] = {
      {"intro", kscamera::Mode::kIntro}, {"shake", kscamera::Mode::kShake}, {"cursor", kscamera::Mode::kCursor},
      {"arc", kscamera::Mode::kArc},     {"jump", kscamera::Mode::kJump},   {"flare", kscamera::Mode::kFlare}};
  bool known = false;
  for (const auto& [name, m] : kModes)
    if (mode == name) {
      a.mode = m;
      known = true;
    }
  if (!known) return Usage();
  bool japanese = false;
  std::vector<std::string> rest;
  for (int i = 2; i < argc; ++i) {
    const std::string s = argv[i];
    const bool value = i + 1 < argc;
    int v = 0;
    if (s == "--edition" && value) {
      if (!kstools::ParseEdition(argv[++i], &japanese)) return Usage();
    } else if (s == "--yaw" && value && (a.mode == kscamera::Mode::kIntro || a.mode == kscamera::Mode::kCursor)) {
      if (!kstools::ParseInt(argv[++i], -32768, 32767, &a.yaw)) return Usage();
    } else if (s == "--press" && value && a.mode == kscamera::Mode::kIntro) {
      if (!kstools::ParseInt(argv[++i], 1, INT_MAX, &v)) return Usage();
      a.presses.push_back(v);
    } else if (s == "--zoom" && value && a.mode == kscamera::Mode::kShake) {
      if (!kstools::ParseInt(argv[++i], INT_MIN, INT_MAX, &a.zoom)) return Usage();
    } else if (s == "--map" && value && a.mode == kscamera::Mode::kCursor) {
      if (!kstools::ParseInt(argv[++i], 0, 255, &a.map)) return Usage();
    } else if (s == "--resume" && value && a.mode == kscamera::Mode::kCursor) {
      if (!ParseResume(argv[++i], &a)) return Usage();
      a.resume = true;
    } else if (s == "--release" && value && a.mode == kscamera::Mode::kFlare) {
      if (!kstools::ParseInt(argv[++i], 1, INT_MAX, &a.release)) return Usage();
    } else if (s.rfind("--", 0) == 0) {
      return Usage();
    } else {
      rest.push_back(s);
    }
  }
  switch (a.mode) {
    case kscamera::Mode::kIntro:
      if (rest.size() != 1 || !kstools::ParseInt(rest[0].c_str(), 0, 255, &a.map)) return Usage();
      break;
    case kscamera::Mode::kShake:
      if (rest.size() != 1 || (rest[0] != "strong" && rest[0] != "weak")) return Usage();
      a.weak = rest[0] == "weak";
      break;
    case kscamera::Mode::kCursor:
      if (rest.size() < 2 || !kstools::ParseInt(rest[0].c_str(), 1, 28, &a.rows) ||
          !kstools::ParseInt(rest[1].c_str(), 1, 64, &a.columns))
        return Usage();
      for (std::size_t i = 2; i < rest.size(); ++i) {
        kscamera::PadItem item;
        if (!ParsePad(rest[i], &item)) return Usage();
        a.pad.push_back(item);
      }
      break;
    case kscamera::Mode::kArc:
      if (rest.size() != 5) return Usage();
      for (int i = 0; i < 5; ++i)
        if (!kstools::ParseInt(rest[i].c_str(), &a.arc[i])) return Usage();
      break;
    case kscamera::Mode::kJump:
      if (rest.size() != 2 || !kstools::ParseInt(rest[0].c_str(), -128, 126, &a.from) ||
          !kstools::ParseInt(rest[1].c_str(), -128, 126, &a.to))
        return Usage();
      break;
    case kscamera::Mode::kFlare:
      if (rest.size() != 2 || !kstools::ParseInt(rest[0].c_str(), 0, 1000, &a.kind) ||
          (a.kind != 290 && a.kind != 294 && a.kind != 761) || !kstools::ParseInt(rest[1].c_str(), -128, 126, &a.height))
        return Usage();
      break;
  }
  return japanese ? jp::RunCameraTool(a) : us::RunCameraTool(a);
}
