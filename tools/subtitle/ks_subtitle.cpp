// ks-subtitle W H X Y CW CH OUT.ppm LINE...: draws one subtitle cue (box X, Y,
// CW x CH in 320 x 240 units, one to four UTF-8 lines) over a mid-grey
// W x H picture with the game's cue drawer (USA/Asia edition, no language
// pack) and writes the picture as a binary PPM, top row first.
// Exit status 0 when written, 1 when the file could not be written, 2 on a
// bad command line.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/movie/movie_subs.h"
#include "host/platform/output_file.h"
#include "host/present/present_buffer.h"
#include "host/present/subtitle_draw.h"
#include "tools/common/cli_args.h"

using kstools::ParseInt;

namespace {

constexpr int kMaxSide = 4096;
constexpr unsigned char kGrey = 128;

int Usage(const char* why) {
  fprintf(stderr, "ks-subtitle: %s\nusage: ks-subtitle W H X Y CW CH OUT.ppm LINE... (1 to %d lines)\n", why,
          us::SUBTITLE_LINES);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 9) return Usage("too few arguments");
  int W = 0, H = 0;
  us::SubtitleCue cue{};
  if (!ParseInt(argv[1], 1, kMaxSide, &W) || !ParseInt(argv[2], 1, kMaxSide, &H)) {
    return Usage("W and H must be 1 to 4096");
  }
  if (!ParseInt(argv[3], INT_MIN, INT_MAX, &cue.x) || !ParseInt(argv[4], INT_MIN, INT_MAX, &cue.y) ||
      !ParseInt(argv[5], INT_MIN, INT_MAX, &cue.w) || !ParseInt(argv[6], INT_MIN, INT_MAX, &cue.h)) {
    return Usage("X, Y, CW and CH must be integers");
  }
  const char* out = argv[7];
  const int lines = argc - 8;
  if (lines > us::SUBTITLE_LINES) return Usage("a cue has at most 4 lines");
  cue.lineCount = lines;
  for (int i = 0; i < lines; ++i) {
    if (std::strlen(argv[8 + i]) >= us::SUBTITLE_LINE_BYTES) {
      return Usage("a line holds at most 159 bytes");
    }
    std::strcpy(cue.lines[i], argv[8 + i]);
  }
  const long long bytes = static_cast<long long>(W) * H * 3;
  if (!us::PC_PresentBufferReserve(bytes)) {
    fprintf(stderr, "ks-subtitle: out of memory\n");
    return 1;
  }
  std::memset(us::gPresentBuffer.pixels, kGrey, static_cast<std::size_t>(bytes));
  us::PC_PresentDrawCue(&cue, W, H);

  const std::string head = "P6\n" + std::to_string(W) + " " + std::to_string(H) + "\n255\n";
  std::vector<unsigned char> picture(head.begin(), head.end());
  // The present buffer keeps its bottom row first.
  for (int y = 0; y < H; ++y) {
    const unsigned char* row = us::gPresentBuffer.pixels + us::PC_PresentPixelOffset(W, H, 0, y);
    picture.insert(picture.end(), row, row + static_cast<std::size_t>(W) * 3);
  }
  platform::OutputFile file;
  if (const int status = platform::WriteOutputFile(&file, out, picture.data(), picture.size())) {
    fprintf(stderr, "ks-subtitle: %s\n", file.error);
    return status;
  }
  return 0;
}
