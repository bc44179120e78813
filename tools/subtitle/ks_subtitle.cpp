// ks-subtitle W H X Y CW CH OUT.ppm LINE...: draws one subtitle cue (box X, Y,
// CW x CH in 320 x 240 units, one to four UTF-8 lines) over a mid-grey
// W x H picture with the game's cue drawer (USA/Asia edition, no language
// pack) and writes the picture as a binary PPM, top row first.
// Exit status 0 when written, 1 when the file could not be written, 2 on a
// bad command line.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/movie/movie_subs.h"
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

  FILE* f = fopen(out, "wb");
  if (!f) {
    fprintf(stderr, "ks-subtitle: cannot create %s: %s\n", out, std::strerror(errno));
    return 1;
  }
  bool ok = fprintf(f, "P6\n%d %d\n255\n", W, H) > 0;
  // The present buffer keeps its bottom row first.
  for (int y = 0; y < H && ok; ++y) {
    ok = fwrite(us::gPresentBuffer.pixels + us::PC_PresentPixelOffset(W, H, 0, y), 3, static_cast<std::size_t>(W),
                f) == static_cast<std::size_t>(W);
  }
  if (fclose(f) != 0) ok = false;
  if (!ok) {
    fprintf(stderr, "ks-subtitle: cannot write %s\n", out);
    return 1;
  }
  return 0;
}
