// Language-pack cue sections: any payload stays inside its bytes, and every
// movie it adds holds 1..512 cues that keep the format's rules.
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/movie/movie_subs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<u8> payload(data, data + size);  // exact-size block
  us::PC_MovieSubsLoadPackSection(payload.data(), static_cast<u32>(payload.size()));
  if (us::gPackSubtitleCount < 0 || us::gPackSubtitleCount > us::SUBTITLE_PACK_MOVIES) __builtin_trap();
  for (int m = 0; m < us::gPackSubtitleCount; ++m) {
    us::SubtitleMovie& movie = us::gPackSubtitles[m];
    if (movie.cueCount < 1 || movie.cueCount > us::SUBTITLE_PACK_MAX_CUES || !movie.cues) __builtin_trap();
    for (int i = 0; i < movie.cueCount; ++i) {
      const us::SubtitleCue& c = movie.cues[i];
      if (c.lineCount < 1 || c.lineCount > us::SUBTITLE_LINES) __builtin_trap();
      if (c.startFrame < 1 || c.endFrame < c.startFrame || c.x + c.w > 320 || c.y + c.h > 240) __builtin_trap();
      for (const auto& line : c.lines)
        if (!std::memchr(line, 0, sizeof line)) __builtin_trap();
    }
    std::free(movie.cues);  // each run starts from an empty table
  }
  us::gPackSubtitleCount = 0;
  return 0;
}
