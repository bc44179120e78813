// Small movie files written with FFmpeg's own encoders and muxers: the demo
// disc's HD movie, and the files that tests and benchmarks play.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksmdec {

// One picture: width x height pixels of packed R, G, B bytes, rows top first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

struct MovieSpec {
  std::string container = "mp4";  // "mp4" or "mov"
  std::string codec = "mpeg4";     // "mpeg4" (every picture the first one's size) or "png" (each its own size)
  int rate = 15;                   // pictures per second
  bool audio = false;              // a silent PCM track beside the pictures ("mov" only)
  int bitRate = 8000000;           // mpeg4 only
};

// Writes the pictures as one video stream. False with *err on failure.
bool WriteMovie(const std::string& path, const MovieSpec& format, const std::vector<Picture>& pictures, std::string* err);

}  // namespace ksmdec
