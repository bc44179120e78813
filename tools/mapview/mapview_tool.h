// ks-mapview: one edition's map camera and terrain renderer on a stage. The
// work is edition code, compiled once per edition; the command line picks
// the copy.
#pragma once

#include <string>

namespace ksmapview {

struct Args {
  int map = -1;
  std::string mesh;  // mesh block file instead of the disc's
  bool whole = false;
  int pitch = 384;
  int yaw = 512;
  int zoom = 640;
  std::string ppm;   // picture of the last frame
};

}  // namespace ksmapview

namespace us {
int RunMapView(const ksmapview::Args& args);
}
namespace jp {
int RunMapView(const ksmapview::Args& args);
}
