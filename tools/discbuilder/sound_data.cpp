/*
 * Encodes 16-bit PCM into 16-byte ADPCM blocks by trying every filter and shift pair on each
 * block. It also lays out a VAB header and sample body from a VabSpec, and appends SEQ events to a
 * growing byte buffer. EncodeVag carries the decoder's two-sample history (s1, s2) from each
 * block's chosen encoding into the next, so later predictions start from decoded values rather
 * than input values. BuildVabHeader gives each program that has tones a 512-byte tone table, in
 * list order, and BuildVabBody joins the already-encoded VAGs. Each SeqWriter event method
 * prefixes its event with a variable-length delta and returns the writer for chaining.
 */
#include "tools/discbuilder/sound_data.h"

#include <algorithm>
#include <cstring>

#include "tools/discbuilder/disc_builder.h"
#include "tools/discbuilder/le_bytes.h"

namespace ksdisc {

namespace {

constexpr int kBlockSamples = 28;
// Prediction coefficients in 1/64 units, indexed by filter 0..4; filter 0 always predicts (0 + 32)
// >> 6 = 0.
constexpr int kK0[5] = {0, 60, 115, 98, 122};
constexpr int kK1[5] = {0, 0, -52, -55, -60};

int Clamp16(int x) { return std::clamp(x, -32768, 32767); }

struct BlockCode {
  std::uint8_t nibbles[kBlockSamples];
  int s1, s2;
  long long error;
};

// Encodes one block with one filter and shift, tracking the decoder's history.
BlockCode EncodeBlock(const std::int16_t* in, int filter, int shift, int s1, int s2) {
  BlockCode c{};
  // The quantisation step: 4096 at shift 0, down to 1 at shift 12. At shift 0 nibbles -8..7 reach
  // -32768..28672.
  const int unit = 1 << (12 - shift);
  for (int j = 0; j < kBlockSamples; ++j) {
    const int pred = (s1 * kK0[filter] + s2 * kK1[filter] + 32) >> 6;
    const int d = in[j] - pred;
    // Rounds the residual to the nearest step, halves away from zero: d = -6 with unit 4 gives
    // -((6 + 2) / 4) = -2.
    int n = d >= 0 ? (d + unit / 2) / unit : -((-d + unit / 2) / unit);
    n = std::clamp(n, -8, 7);
    // Rebuilds the sample as the decoder would, clamped to 16 bits, and feeds that value rather
    // than the input into the history. This keeps the predictions in step with playback.
    const int out = Clamp16(n * unit + pred);
    const long long e = in[j] - out;
    c.error += e * e;
    // Only the low 4 bits are stored, so -2 becomes 14.
    c.nibbles[j] = static_cast<std::uint8_t>(n & 15);
    s2 = s1;
    s1 = out;
  }
  c.s1 = s1;
  c.s2 = s2;
  return c;
}

std::size_t ProgramsWithTones(const VabSpec& spec) {
  std::size_t n = 0;
  for (const VabProgramSpec& p : spec.programs) n += p.tones.empty() ? 0 : 1;
  return n;
}

}  // namespace

std::vector<std::uint8_t> EncodeVag(const std::vector<std::int16_t>& pcm, int loopStart) {
  // Always at least one block, even for empty PCM. 29 samples give 2 blocks, the second padded
  // with 27 zeros.
  const std::size_t blocks = std::max<std::size_t>(1, (pcm.size() + kBlockSamples - 1) / kBlockSamples);
  std::vector<std::int16_t> in(blocks * kBlockSamples, 0);
  std::copy(pcm.begin(), pcm.end(), in.begin());
  std::vector<std::uint8_t> out(blocks * 16, 0);
  int s1 = 0, s2 = 0;
  // Without a loop, loopBlock equals blocks, an index the loop never reaches, so no loop-start
  // flag is set. loopStart 30 marks block 1.
  const std::size_t loopBlock = loopStart >= 0 ? static_cast<std::size_t>(loopStart) / kBlockSamples : blocks;
  for (std::size_t b = 0; b < blocks; ++b) {
    BlockCode best{};
    int bestFilter = 0, bestShift = 0;
    // -1 means no candidate yet, so the first of the 65 trials (5 filters × 13 shifts) is always
    // kept. On equal error the earlier, lower filter and shift win.
    best.error = -1;
    for (int filter = 0; filter < 5; ++filter) {
      for (int shift = 0; shift <= 12; ++shift) {
        const BlockCode c = EncodeBlock(&in[b * kBlockSamples], filter, shift, s1, s2);
        if (best.error < 0 || c.error < best.error) {
          best = c;
          bestFilter = filter;
          bestShift = shift;
        }
      }
    }
    std::uint8_t* block = &out[b * 16];
    // Byte 0 holds the filter in the high nibble and the shift in the low one. Byte 1 takes 4 on
    // the loop-start block, and the last block gets 3 when the sample loops and 1 when it does
    // not.
    block[0] = static_cast<std::uint8_t>((bestFilter << 4) | bestShift);
    if (b == loopBlock) block[1] |= 4;
    if (b + 1 == blocks) block[1] |= loopStart >= 0 ? 3 : 1;
    for (int j = 0; j < kBlockSamples; j += 2) {
      // Two samples per byte, the earlier in the low nibble: 14 bytes after the 2-byte block
      // header fill the 16-byte block.
      block[2 + j / 2] = static_cast<std::uint8_t>(best.nibbles[j] | (best.nibbles[j + 1] << 4));
    }
    s1 = best.s1;
    s2 = best.s2;
  }
  return out;
}

std::vector<std::uint8_t> BuildVabHeader(const VabSpec& spec) {
  const std::size_t withTones = ProgramsWithTones(spec);
  // Attribute area up to 2080 (32 + 128 programs × 16), then one 512-byte table (16 tones × 32)
  // per program with tones, then a 512-byte VAG size table. Two programs with tones give 2080 +
  // 1024 + 512 = 3616 bytes.
  const std::size_t sizeTable = 2080 + 512 * withTones;
  std::vector<std::uint8_t> h(sizeTable + 512, 0);
  std::memcpy(h.data(), "pBAV", 4);
  const int programs = spec.headerPrograms >= 0 ? spec.headerPrograms : static_cast<int>(withTones);
  const int vags = spec.headerVags >= 0 ? spec.headerVags : static_cast<int>(spec.vags.size());
  PutLe16(&h[18], static_cast<unsigned>(programs));
  PutLe16(&h[22], static_cast<unsigned>(vags));
  h[24] = static_cast<std::uint8_t>(spec.masterVol);
  std::size_t table = 0;
  for (const VabProgramSpec& p : spec.programs) {
    // Attributes are indexed by p.number, but tone tables by `table`, the count of earlier
    // programs with tones. A program without tones still gets its attribute entry but takes no
    // table slot.
    std::uint8_t* attr = &h[32 + 16 * p.number];
    attr[0] = static_cast<std::uint8_t>(p.tones.size());
    attr[1] = static_cast<std::uint8_t>(p.vol);
    attr[4] = static_cast<std::uint8_t>(p.pan);
    if (p.tones.empty()) continue;
    for (std::size_t t = 0; t < p.tones.size() && t < 16; ++t) {
      const VabToneSpec& s = p.tones[t];
      std::uint8_t* r = &h[2080 + 512 * table + 32 * t];
      r[1] = static_cast<std::uint8_t>(s.mode);
      r[2] = static_cast<std::uint8_t>(s.vol);
      r[3] = static_cast<std::uint8_t>(s.pan);
      r[4] = static_cast<std::uint8_t>(s.centre);
      r[5] = static_cast<std::uint8_t>(s.fine);
      r[6] = static_cast<std::uint8_t>(s.keyMin);
      r[7] = static_cast<std::uint8_t>(s.keyMax);
      PutLe16(r + 16, s.adsr1);
      PutLe16(r + 18, s.adsr2);
      PutLe16(r + 22, static_cast<unsigned>(s.vag));
    }
    ++table;
  }
  for (std::size_t i = 0; i < spec.vags.size() && i < 255; ++i) {
    // Size entries start at slot 1 (slot 0 stays zero) and hold each VAG's byte length divided by
    // 8, so a 64-byte VAG stores 8.
    PutLe16(&h[sizeTable + 2 * (i + 1)], static_cast<unsigned>(spec.vags[i].size() / 8));
  }
  return h;
}

std::vector<std::uint8_t> BuildVabBody(const VabSpec& spec, std::uint32_t sectors) {
  std::vector<std::uint8_t> body;
  for (const auto& v : spec.vags) body.insert(body.end(), v.begin(), v.end());
  // Rounds up to whole sectors, or pads further to `sectors` when that is larger; the body is
  // never cut short.
  const std::size_t whole = (body.size() + kSectorDataSize - 1) / kSectorDataSize * kSectorDataSize;
  body.resize(std::max<std::size_t>(whole, static_cast<std::size_t>(sectors) * kSectorDataSize), 0);
  return body;
}

SeqWriter::SeqWriter(int ppqn, std::uint32_t tempo) {
  // 'pQES', the big-endian word 1, ppqn in two big-endian bytes, tempo in three, then the fixed
  // bytes 4 and 2.
  bytes_ = {'p', 'Q', 'E', 'S', 0, 0, 0, 1,
            static_cast<std::uint8_t>(ppqn >> 8), static_cast<std::uint8_t>(ppqn),
            static_cast<std::uint8_t>(tempo >> 16), static_cast<std::uint8_t>(tempo >> 8),
            static_cast<std::uint8_t>(tempo), 4, 2};
}

// Writes ticks as a variable-length quantity, high 7-bit group first, with 0x80 set on all but the
// last byte: 200 becomes 0x81 0x48. At most four groups are written.
void SeqWriter::Delta(std::uint32_t ticks) {
  std::uint8_t groups[4];
  int n = 0;
  do {
    groups[n++] = ticks & 0x7F;
    ticks >>= 7;
  } while (ticks && n < 4);
  while (n-- > 0) bytes_.push_back(static_cast<std::uint8_t>(groups[n] | (n ? 0x80 : 0)));
}

SeqWriter& SeqWriter::NoteOn(std::uint32_t delta, int ch, int note, int velocity) {
  Delta(delta);
  bytes_.insert(bytes_.end(), {static_cast<std::uint8_t>(0x90 | ch), static_cast<std::uint8_t>(note),
                               static_cast<std::uint8_t>(velocity)});
  return *this;
}

SeqWriter& SeqWriter::NoteOff(std::uint32_t delta, int ch, int note) {
  Delta(delta);
  bytes_.insert(bytes_.end(), {static_cast<std::uint8_t>(0x80 | ch), static_cast<std::uint8_t>(note), 64});
  return *this;
}

SeqWriter& SeqWriter::Control(std::uint32_t delta, int ch, int controller, int value) {
  Delta(delta);
  bytes_.insert(bytes_.end(), {static_cast<std::uint8_t>(0xB0 | ch), static_cast<std::uint8_t>(controller),
                               static_cast<std::uint8_t>(value)});
  return *this;
}

SeqWriter& SeqWriter::Program(std::uint32_t delta, int ch, int program) {
  Delta(delta);
  bytes_.insert(bytes_.end(), {static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(program)});
  return *this;
}

SeqWriter& SeqWriter::Tempo(std::uint32_t delta, std::uint32_t tempo) {
  Delta(delta);
  // Tempo meta event: 0xFF 0x51, then the tempo in three big-endian bytes.
  bytes_.insert(bytes_.end(), {0xFF, 0x51, static_cast<std::uint8_t>(tempo >> 16),
                               static_cast<std::uint8_t>(tempo >> 8), static_cast<std::uint8_t>(tempo)});
  return *this;
}

// No status byte is written, only the delta and the given data bytes.
SeqWriter& SeqWriter::Running(std::uint32_t delta, std::vector<std::uint8_t> data) {
  Delta(delta);
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return *this;
}

// No delta is written before these bytes.
SeqWriter& SeqWriter::Raw(std::vector<std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

SeqWriter& SeqWriter::End(std::uint32_t delta) {
  Delta(delta);
  bytes_.insert(bytes_.end(), {0xFF, 0x2F, 0x00});
  return *this;
}

}  // namespace ksdisc
