// ks-overlay: the options overlay as the game starts it, driven by actions.
//
//   ks-overlay [--edition us|jp] [--primary P] [--camera PIT YAW X Z FRD]
//              [--ppm OUT --width W --height H] [--fail-at K | --kill-at K | --pause-at K] ACTION ...
//
// Starts as the game does (kestrune.ini, the data files, the disc search and
// edition choice in the deployment folder, the HD pack, the language packs)
// but opens no window: the window settings come from KS_INTERNAL_SCALE (1),
// KS_SCALE (2) and KS_FULLSCREEN. gState.primary is P (7). Each ACTION is
// one of the pad's (up, down, left, right, circle, cross, square, triangle,
// start), "open" (START+SELECT), "escape" (the Escape key) or "pass" (one
// CheckReturnToTitle of the main loop). Then it prints:
//
//   overlay open|closed page N title "T"
//   row I "LABEL" "VALUE"[ dimmed][ cursor]        page 0, each row
//   status "TEXT"                                  page 0, when it shows one
//   backup I "DATE"[ same][ selected]              page 1, each entry
//   status "TEXT"                                  page 1
//   dialog "QUESTION" "DETAIL"                     page 2
//   answer I "TEXT"[ selected]                     page 2, each answer
//   inspect "TITLE"                                page 3
//   slot K "CAPTION" | slot K empty                page 3, K 1..3
//   camera "TEXT"                                  with --camera
//   game primary P
//
// The page lines follow only while the overlay is open. --camera formats the
// camera line for that pitch, yaw, look-at x and z and terrain switch.
// --ppm writes the overlay drawn over a W x H picture of grey 64 as a P6
// file, top row first. --fail-at K makes the K-th file operation of the
// actions (the settings and backup files they write) fail with EIO;
// --kill-at K ends the process with status 9 at the K-th, before doing it;
// --pause-at K waits there, saying "paused at file operation K" on standard
// error, until standard input ends (a test's hold). An Escape that ends the program ends the tool with status 0. Bad
// arguments: the usage, status 2.
#include <cstdlib>
#include <cstring>
#include <string>

#include "editions/region_main.h"
#include "host/start/config.h"
#include "tools/common/cli_args.h"
#include "tools/common/writer_options.h"
#include "tools/overlay/overlay_tool.h"

namespace {

ksoverlay::Args gToolArgs;

int ActionOf(const std::string& word) {
  static const char* const kPad[] = {"up",    "down",   "left",     "right", "circle",
                                     "cross", "square", "triangle", "start"};
  for (int i = 0; i < 9; i++)
    if (word == kPad[i]) return i;
  if (word == "open") return ksoverlay::kActionOpen;
  if (word == "escape") return ksoverlay::kActionEscape;
  if (word == "pass") return ksoverlay::kActionPass;
  return -1;
}

void Launch(ks::Edition edition, const char*) {
  if (edition == ks::Edition::Japan) jp::RunOverlayTool(gToolArgs);
  us::RunOverlayTool(gToolArgs);
}

}  // namespace

int main(int argc, char** argv) {
  ksoverlay::Args& args = gToolArgs;
  kstools::WriterOptions faults;
  const char* edition = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto number = [&](long low, long high, int* out) { return i + 1 < argc && kstools::ParseInt(argv[++i], low, high, out); };
    if (a == "--edition") {
      bool japanese = false;
      if (i + 1 >= argc || !kstools::ParseEdition(argv[++i], &japanese)) return ksoverlay::Usage();
      edition = japanese ? "jp" : "us";
    } else if (a == "--primary") {
      if (!number(0, 98, &args.primary)) return ksoverlay::Usage();
    } else if (a == "--camera") {
      static const long kLow[] = {-32768, -32768, -32768, -32768, 0};
      static const long kHigh[] = {32767, 32767, 32767, 32767, 255};
      for (int k = 0; k < 5; k++)
        if (!number(kLow[k], kHigh[k], &args.cameraValues[k])) return ksoverlay::Usage();
      args.camera = true;
    } else if (a == "--ppm") {
      if (i + 1 >= argc) return ksoverlay::Usage();
      args.ppm = argv[++i];
    } else if (a == "--width") {
      if (!number(1, 8192, &args.width)) return ksoverlay::Usage();
    } else if (a == "--height") {
      if (!number(1, 8192, &args.height)) return ksoverlay::Usage();
    } else if (bool bad = false; kstools::TakeFaultOption(a, i + 1 < argc ? argv[i + 1] : nullptr, &faults, &bad)) {
      if (bad) return ksoverlay::Usage();
      ++i;
      args.fault = faults.fault;
      args.faultAt = faults.faultAt;
    } else {
      const int action = ActionOf(a);
      if (action < 0) return ksoverlay::Usage();
      args.actions.push_back(action);
    }
  }
  if (!args.ppm.empty() && (args.width <= 0 || args.height <= 0)) return ksoverlay::Usage();
  if (args.ppm.empty() && (args.width || args.height)) return ksoverlay::Usage();

  // The edition asked for is the region the start-up boots.
  if (edition) setenv("KS_REGION", edition, 1);
  PC_ConfigOnce();
  PC_LoadInitialData();
  PC_SetEditionLauncher(Launch);
  return PC_RegionMain(argc, argv);
}
