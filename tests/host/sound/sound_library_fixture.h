// Small banks for the sound library's tests, built with the disc builder's
// sound-format writers and loaded through the library's own calls.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "host/sound/ss_audio.h"
#include "host/sound/vab_bank.h"
#include "tests/host/sound/al_fake.h"
#include "tools/discbuilder/sound_data.h"

namespace KS_EDITION_NS {

// `periods` periods of a sine of `period` samples at amplitude 16000.
inline std::vector<std::int16_t> SinePcm(int period, int periods) {
  std::vector<std::int16_t> pcm(static_cast<size_t>(period * periods));
  for (size_t i = 0; i < pcm.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(std::lround(16000.0 * std::sin(2.0 * M_PI * static_cast<double>(i) / period)));
  }
  return pcm;
}

// A VAG of `blocks` blocks of a sine (period 56 samples), looping from block
// `loopBlock` to the end (-1: one-shot).
inline std::vector<std::uint8_t> SineVag(int blocks, int loopBlock = -1) {
  std::vector<std::int16_t> pcm = SinePcm(56, (blocks + 1) / 2);
  pcm.resize(static_cast<size_t>(blocks) * 28);
  return ksdisc::EncodeVag(pcm, loopBlock < 0 ? -1 : loopBlock * 28);
}

// Raw VAG blocks: all samples 0 with filter 0, shift 0, and the given flags.
inline std::vector<std::uint8_t> FlagVag(const std::vector<std::uint8_t>& flags) {
  std::vector<std::uint8_t> vag(flags.size() * 16, 0);
  for (size_t b = 0; b < flags.size(); ++b) vag[b * 16 + 1] = flags[b];
  return vag;
}

// Opens `slot` from the spec and hands the whole body over in one chunk.
// Returns SsVabTransBodyPartly's result (or -1 when the open was refused).
inline s16 LoadBank(s16 slot, const ksdisc::VabSpec& spec, std::uint32_t sectors = 0) {
  std::vector<std::uint8_t> header = ksdisc::BuildVabHeader(spec);
  std::vector<std::uint8_t> body = ksdisc::BuildVabBody(spec, sectors);
  if (PC_VabOpenHead(header.data(), static_cast<s32>(header.size()), slot, static_cast<s64>(body.size())) != slot) {
    return -1;
  }
  return SsVabTransBodyPartly(body.data(), static_cast<s32>(body.size()), slot);
}

// The sound library with an audio context on the recording fake.
#define SoundLibraryTest KS_EDITION_NAME(SoundLibraryTest)
class SoundLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallAlFake(false);
    SsInit();
  }
};

}  // namespace KS_EDITION_NS
