/*
 * Encodes 16-bit PCM into CD-ROM XA ADPCM and writes it as audio sectors. PutXaRegion walks the
 * sectors of each of eight interleaved channels. For each one it asks XaToneSector for a sine of
 * one sector's length, EncodeXaGroups packs it into 18 sound groups through EncodeUnit, and
 * PutXaSector writes the raw sector. The coding byte passed along selects stereo or mono, 4- or
 * 8-bit samples and the sample rate. That one byte decides the sample counts and the unit layout
 * at every step.
 */
#include "tools/discbuilder/xa_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ksdisc {

namespace {

constexpr int kUnitSamples = 28;
// The audio flag plus the real-time and form 2 submode bits, set on every sector this file writes.
constexpr std::uint8_t kAudioSubmode = kSubmodeAudio | 0x40 /* real time */ | 0x20 /* form 2 */;

// Coding bits 0-1 equal to 1 mean stereo.
bool Stereo(std::uint8_t coding) { return (coding & 0x03) == 1; }
// Coding bits 4-5 equal to 1 mean 8-bit samples.
bool EightBit(std::uint8_t coding) { return (coding & 0x30) == 0x10; }

// One sound unit with filter 0: the largest step that still reaches the
// unit's peak, each sample rounded to it. Returns the parameter byte.
std::uint8_t EncodeUnit(const std::int16_t* in, int stride, bool eightBit, std::uint8_t* out, int outStride) {
  // The shift e is the smallest for which peak <= maxCode << e, capped at top. For example, a
  // 4-bit unit with peak 1000 fails 7 << 7 = 896 but fits 7 << 8 = 1792, so e = 8 and the
  // parameter is 12 - 8 = 4.
  int peak = 0;
  for (int j = 0; j < kUnitSamples; ++j) peak = std::max(peak, std::abs(static_cast<int>(in[j * stride])));
  const int top = eightBit ? 8 : 12;  // shift 0 = the coarsest step, 2^top
  const int maxCode = eightBit ? 127 : 7;
  int e = 0;
  while (e < top && peak > maxCode << e) ++e;
  for (int j = 0; j < kUnitSamples; ++j) {
    const double v = static_cast<double>(in[j * stride]) / (1 << e);
    long code = std::lround(v);
    if (code > maxCode) code = maxCode;
    // Codes are clamped to -8..7 or -128..127, which catches capped shifts such as an 8-bit peak
    // of 32767 above 127 << 8. Each code is then masked to its width as two's complement.
    if (code < -maxCode - 1) code = -maxCode - 1;
    out[j * outStride] = static_cast<std::uint8_t>(code & (eightBit ? 0xFF : 0x0F));
  }
  return static_cast<std::uint8_t>(top - e);  // filter 0 in the high nibble
}

}  // namespace

// 18 groups times 28 samples times 8 units (4-bit) or 4 units (8-bit).
std::uint32_t XaSectorSamples(std::uint8_t coding) { return EightBit(coding) ? 2016 : 4032; }
int XaSectorRate(std::uint8_t coding) { return (coding & kXaHalfRate) ? 18900 : 37800; }
int XaSectorChannels(std::uint8_t coding) { return Stereo(coding) ? 2 : 1; }

void EncodeXaGroups(const std::int16_t* pcm, std::uint8_t coding, std::uint8_t* groups) {
  const bool stereo = Stereo(coding);
  const bool eightBit = EightBit(coding);
  // A 4-bit group holds eight 28-sample units and an 8-bit group holds four. The totals are 4032
  // and 2016 per sector, matching XaSectorSamples.
  const int units = eightBit ? 4 : 8;
  std::uint8_t codes[kUnitSamples];
  for (int g = 0; g < 18; ++g) {
    std::uint8_t* group = groups + g * 128;
    // The group is cleared first because 4-bit codes are OR-ed into their nibbles.
    std::fill(group, group + 128, 0);
    for (int u = 0; u < units; ++u) {
      const std::int16_t* in;
      int stride;
      if (stereo) {
        in = pcm + ((g * units / 2 + (u >> 1)) * kUnitSamples) * 2 + (u & 1);
        stride = 2;
      } else {
        in = pcm + (g * units + u) * kUnitSamples;
        stride = 1;
      }
      const std::uint8_t param = EncodeUnit(in, stride, eightBit, codes, 1);
      // Parameters at 4-7 and 12-15, their copies at 0-3 and 8-11.
      const int at = u < 4 ? 4 + u : 8 + u;
      group[at] = param;
      group[at - 4] = param;
      for (int j = 0; j < kUnitSamples; ++j) {
        std::uint8_t* row = group + 16 + 4 * j;
        if (eightBit) {
          row[u] = codes[j];
        } else {
          // Units 2n and 2n+1 share byte n of each row, with the odd unit in the high nibble.
          row[u >> 1] |= static_cast<std::uint8_t>((u & 1) ? codes[j] << 4 : codes[j]);
        }
      }
    }
  }
}

void PutXaSector(DiscBuilder* disc, std::uint32_t lba, std::uint8_t file, std::uint8_t channel,
                 std::uint8_t coding, const std::uint8_t* groups) {
  // The sector is zero-initialised, so with null groups its sound area stays all zeros.
  RawSector raw{};
  FormatSectorHeader(lba, file, channel, kAudioSubmode, coding, &raw);
  if (groups) std::copy(groups, groups + kXaSoundBytes, raw.data() + kSectorDataOffset);
  disc->PutRawSector(lba, raw);
}

// Time is taken from the absolute frame index first + f, so successive sectors continue the sine
// without a phase jump. For example, a stereo sector at 37,800 Hz holds 2016 frames, and sector k
// starts at frame 2016k.
std::vector<std::int16_t> XaToneSector(double hz, std::uint8_t coding, std::uint64_t first, double amplitude) {
  const int ch = XaSectorChannels(coding);
  const std::uint32_t frames = XaSectorSamples(coding) / ch;
  std::vector<std::int16_t> pcm(XaSectorSamples(coding));
  const double rate = XaSectorRate(coding);
  for (std::uint32_t f = 0; f < frames; ++f) {
    const double t = static_cast<double>(first + f) / rate;
    const auto v = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * hz * t)));
    for (int c = 0; c < ch; ++c) pcm[f * ch + c] = v;
  }
  return pcm;
}

std::uint32_t PutXaRegion(DiscBuilder* disc, const XaRegion& r) {
  // The number of sample frames per sector, used to give each channel's k-th sector its starting
  // frame.
  const std::uint32_t frames = XaSectorSamples(r.coding) / XaSectorChannels(r.coding);
  std::uint8_t groups[kXaSoundBytes];
  for (std::uint32_t k = 0; k < r.sectorsPerChannel; ++k) {
    for (std::uint8_t c = 0; c < 8; ++c) {
      // The channels rotate every sector. For example, with first = 100, channel 2's sectors are
      // 102, 110, 118 and so on.
      const std::uint32_t lba = r.first + c + 8 * k;
      // A tone of zero or below writes a silent sector for that channel, so the whole region is
      // still laid out.
      if (r.toneHz[c] <= 0) {
        PutXaSector(disc, lba, r.file, c, r.coding, nullptr);
        continue;
      }
      const std::vector<std::int16_t> pcm = XaToneSector(r.toneHz[c], r.coding, static_cast<std::uint64_t>(k) * frames);
      EncodeXaGroups(pcm.data(), r.coding, groups);
      PutXaSector(disc, lba, r.file, c, r.coding, groups);
    }
  }
  // The tail begins right after the 8 × sectorsPerChannel audio sectors. For example, first 100, 3
  // sectors per channel and tail 2 give 124 and 125, and the function returns 126.
  std::uint32_t lba = r.first + 8 * r.sectorsPerChannel;
  static const std::uint8_t kZeros[kSectorDataSize] = {};
  for (std::uint32_t i = 0; i < r.tail; ++i) disc->PutData(lba++, kZeros, sizeof kZeros);
  return lba;
}

}  // namespace ksdisc
