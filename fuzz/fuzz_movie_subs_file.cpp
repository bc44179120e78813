// Cue-file reader: any file either loads nothing or loads cues that keep
// every rule of the format (box inside the screen, 1..4 terminated lines).
#define KS_EDITION_US 1
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_temp.h"
#include "host/movie/movie_subs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built once per process; each run overwrites the same file, so the path never changes between
  // inputs.
  static const std::string path = fuzztemp::Folder("ks_fuzz_cues") + "/cues.txt";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  constexpr s32 kMovie = 0x1fded;
  us::PC_MovieSubsReset();
  us::PC_MovieSubsLoadFile(path.c_str(), kMovie);
  const us::SubtitleState& s = us::gSubtitles;
  // A movie id other than -1 counts as a loaded file, and it must then be the id passed in.
  if (s.movieId != -1) {
    if (s.movieId != kMovie || s.ownsCues != 1 || s.cueCount < 0) __builtin_trap();
    // A cue count of zero and a null cue array must go together.
    if ((s.cueCount == 0) != (s.cues == nullptr)) __builtin_trap();
    for (int i = 0; i < s.cueCount; ++i) {
      const us::SubtitleCue& c = s.cues[i];
      if (c.lineCount < 1 || c.lineCount > us::SUBTITLE_LINES) __builtin_trap();
      // The box must fit the 320 x 240 screen: x = 300 with w = 21 ends at 321 and traps.
      if (c.x < 0 || c.y < 0 || c.w < 1 || c.h < 1 || c.x + c.w > 320 || c.y + c.h > 240) __builtin_trap();
      if (c.startFrame < 0 || c.startFrame > c.endFrame) __builtin_trap();
      for (const auto& line : c.lines)
        if (!std::memchr(line, 0, sizeof line)) __builtin_trap();
    }
  } else if (s.cues) {
    // Nothing loaded, yet a cue array is held.
    __builtin_trap();
  }
  // Reset again so no cues carry into the next input.
  us::PC_MovieSubsReset();
  return 0;
}
