// ks-camera: one edition's battle-map objects run alone, unpaced, on the
// arguments of the command line; the command line picks the edition's copy.
#pragma once

#include <utility>
#include <vector>

namespace kscamera {

enum class Mode { kIntro, kShake, kCursor, kArc, kJump, kFlare };

struct PadItem {
  unsigned buttons = 0;  // pad bits
  int frames = 0;
};

struct Args {
  Mode mode = Mode::kIntro;
  int map = 0;
  int yaw = 0;
  std::vector<int> presses;  // intro: frames with circle newly pressed
  bool weak = false;
  int zoom = 640;
  int rows = 0, columns = 0;
  bool resume = false;
  int resumeRow = 0, resumeColumn = 0;
  std::vector<PadItem> pad;
  int arc[5] = {};  // S Y0 E Y1 M
  int from = 0, to = 0;
  int kind = 0, height = 0, release = 0;  // release 0: never
};

}  // namespace kscamera

namespace us {
int RunCameraTool(const kscamera::Args& args);
}
namespace jp {
int RunCameraTool(const kscamera::Args& args);
}
