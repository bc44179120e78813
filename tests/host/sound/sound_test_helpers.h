// Small helpers shared by the sound tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "host/sound/spu_voice.h"
#include "tests/support/test_support.h"

namespace KS_EDITION_NS {

// ADSR2 with a sustain that neither rises nor falls (rate 127) and release
// shift 31, which also holds the level.
inline constexpr u16 kHoldAdsr2 = 0x1FC0 | 0x1F;

// Starts `voice` and puts it straight into a held sustain at full level, so
// every output sample is the interpolated value times the gains.
inline void StartHeld(u32 voice, const s16* pcm, s32 len, s32 loopS, s32 loopE, u32 step, float gainL = 1.0f,
                      float gainR = 1.0f, u32 reverb = 0) {
  PC_SpuVoiceStart(voice, pcm, len, loopS, loopE, step, gainL, gainR, 0x000F, kHoldAdsr2, reverb);
  gSpuVoices[voice].adsrPhase = SPU_ADSR_SUSTAIN;
  gSpuVoices[voice].adsrVol = 32767;
}

// The left contribution of the voice's next frame; NaN when it fell silent.
inline float NextLeft(u32 voice) {
  SpuVoiceSample s{};
  return PC_SpuVoiceNextSample(voice, &s) ? s.left : __builtin_nanf("");
}

// The lines of a text file (none when it does not exist).
inline std::vector<std::string> Lines(const std::string& path) {
  std::istringstream in(kstest::ReadFile(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace KS_EDITION_NS
