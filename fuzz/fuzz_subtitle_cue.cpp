// Arbitrary cue records and picture sizes through the subtitle drawer: the
// first four bytes give the picture's width and height (1..600), the rest
// fill the cue (box, line count and the four text lines, unterminated or
// not). Every write must stay inside the picture.
#include <cstdint>
#include <cstring>

#include "host/movie/movie_subs.h"
#include "host/present/present_buffer.h"
#include "host/present/subtitle_draw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int W = 1 + (data[0] | data[1] << 8) % 600;
  const int H = 1 + (data[2] | data[3] << 8) % 600;
  us::SubtitleCue cue;
  std::memset(&cue, 0, sizeof cue);
  std::memcpy(&cue, data + 4, size - 4 < sizeof cue ? size - 4 : sizeof cue);
  if (!us::PC_PresentBufferReserve(static_cast<long long>(W) * H * 3)) return 0;
  us::PC_PresentDrawCue(&cue, W, H);
  return 0;
}
