// ks-mapview: a battle map's terrain as the frame driver draws it, outside
// the game.
//
//   ks-mapview [--edition us|jp] --map N [--mesh FILE] [--whole] [--pitch P]
//              [--yaw Y] [--zoom Z] [--ppm OUT]
//       loads map N as ks-stage does (textures and colour tables from the
//       disc of KS_DEPLOY_DIR; the mesh from FILE when given), puts the
//       cursor on the middle tile, runs 60 frames of the camera, shade and
//       terrain steps (--whole: the whole-map mode), prints
//       "quads=Q dropped=D" for the last frame and with --ppm writes that
//       frame's 320 x 240 picture.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/platform/input_registry.h"
#include "tools/mapview/mapview_tool.h"
#include "tools/common/cli_args.h"
#include "tools/common/virtual_clock.h"

using kstools::ParseInt;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: ks-mapview [--edition us|jp] --map N [--mesh FILE] [--whole] [--pitch P] [--yaw Y] "
               "[--zoom Z] [--ppm OUT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ksmapview::Args args;
  bool japanese = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--whole") {
      args.whole = true;
    } else if (!hasValue) {
      return Usage();
    } else if (a == "--edition") {
      if (!kstools::ParseEdition(argv[++i], &japanese)) return Usage();
    } else if (a == "--map") {
      if (!ParseInt(argv[++i], 0, 255, &args.map)) return Usage();
    } else if (a == "--mesh" || a == "--ppm") {
      // An empty name would read as no file given: the disc's mesh, no picture.
      if (!*argv[++i]) {
        std::fprintf(stderr, "ks-mapview: %s needs a file name\n", a.c_str());
        return 2;
      }
      (a == "--mesh" ? args.mesh : args.ppm) = argv[i];
      // The mesh is read only after the disc's first frames: a GPU recording
      // that ends before then must already know it as an input.
      if (a == "--mesh") platform::NoteProcessInput(args.mesh.c_str());
    } else if (a == "--pitch") {
      if (!ParseInt(argv[++i], -32768, 32767, &args.pitch)) return Usage();
    } else if (a == "--yaw") {
      if (!ParseInt(argv[++i], -32768, 32767, &args.yaw)) return Usage();
    } else if (a == "--zoom") {
      if (!ParseInt(argv[++i], 1, 65535, &args.zoom)) return Usage();
    } else {
      return Usage();
    }
  }
  if (args.map < 0) return Usage();
  // The graphics start-up's black frames and the map frames run unpaced.
  kstools::UseVirtualClock();
  return japanese ? jp::RunMapView(args) : us::RunMapView(args);
}
