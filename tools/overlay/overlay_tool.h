// ks-overlay's arguments, parsed by the process-wide main and run by the
// edition the start-up chooses.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/file_faults.h"

namespace ksoverlay {

inline int Usage() {
  std::fprintf(stderr,
               "usage: ks-overlay [--edition us|jp] [--primary P] [--camera PIT YAW X Z FRD]\n"
               "                  [--ppm OUT --width W --height H] [--fail-at K | --kill-at K | --pause-at K] ACTION ...\n"
               "ACTION: open escape up down left right circle cross square triangle start pass\n");
  return 2;
}

// The scripted actions besides the pad's (0..8, the overlay's own numbers).
inline constexpr int kActionOpen = 100;    // START+SELECT
inline constexpr int kActionEscape = 101;  // the Escape key
inline constexpr int kActionPass = 102;    // one CheckReturnToTitle

struct Args {
  int primary = 7;
  bool camera = false;
  int cameraValues[5] = {};  // pitch, yaw, x, z, terrain switch
  std::string ppm;
  int width = 0, height = 0;
  // A failure or an end at the K-th file operation of the actions.
  kstools::FileFaults::Action fault = kstools::FileFaults::Action::None;
  long faultAt = 0;
  std::vector<int> actions;
};

}  // namespace ksoverlay

namespace us {
[[noreturn]] void RunOverlayTool(const ksoverlay::Args& args);
}
namespace jp {
[[noreturn]] void RunOverlayTool(const ksoverlay::Args& args);
}
