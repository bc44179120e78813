/*
 * Turns RGB pictures or ready coefficient blocks into compressed movie-frame bytes. An Encoder
 * collects bits in its BitWriter. Each Block writes a DC field, then run/level codes or escapes,
 * then the end-of-block code. Finish puts the 8-byte header in front. The DC predictors persist
 * from block to block, so blocks must be written in the order the decoder reads them.
 * EncodePicture feeds the Encoder macroblock by macroblock through a floating-point DCT and
 * quantiser.
 */
#include "tools/mdec/mdec_encode.h"

#include <algorithm>
#include <cmath>

#include "host/movie/mdec_tables.h"

namespace ksmdec {

// A new word starts whenever bits_ is a multiple of 16, so the 18th bit written (bits_ = 17) lands
// in bit 14 of the second word.
void BitWriter::Put(std::uint32_t value, int bits) {
  for (int i = bits - 1; i >= 0; --i) {
    if (bits_ % 16 == 0) words_.push_back(0);
    if (value >> i & 1) words_.back() |= static_cast<std::uint16_t>(1u << (15 - bits_ % 16));
    ++bits_;
  }
}

void BitWriter::PutString(const std::string& bits) {
  for (char c : bits)
    if (c == '0' || c == '1') Put(c == '1', 1);
}

// Each word goes out low byte first, so the result always has an even length.
std::vector<std::uint8_t> BitWriter::Bytes() const {
  std::vector<std::uint8_t> out;
  out.reserve(words_.size() * 2);
  for (std::uint16_t w : words_) {
    out.push_back(static_cast<std::uint8_t>(w & 0xFF));
    out.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  return out;
}

std::vector<std::uint8_t> FrameHeader(int q, int version, std::uint16_t word0) {
  auto u16 = [](std::vector<std::uint8_t>& v, unsigned x) {
    v.push_back(static_cast<std::uint8_t>(x & 0xFF));
    v.push_back(static_cast<std::uint8_t>(x >> 8 & 0xFF));
  };
  std::vector<std::uint8_t> h;
  u16(h, word0);
  u16(h, mdec::kFrameMagic);
  u16(h, static_cast<unsigned>(q));
  u16(h, static_cast<unsigned>(version));
  return h;
}

// Linear search over kAcCodes; the first entry matching run and magnitude wins.
bool TableCode(int run, int absLevel, std::string* code) {
  for (const mdec::AcCode& c : mdec::kAcCodes) {
    if (c.run == run && c.level == absLevel) {
      if (code) *code = c.bits;
      return true;
    }
  }
  return false;
}

Encoder::Encoder(int q, int version) : q_(q), version_(version) {}

namespace {

// Differential DC size codes, index = size.
const char* const kLumaSize[12] = {"100",    "00",      "01",       "101",       "110",        "1110",
                                   "11110",  "111110",  "1111110",  "11111110",  "111111110",  "1111111110"};
const char* const kChromaSize[11] = {"00",     "01",      "10",       "110",       "1110",      "11110",
                                     "111110", "1111110", "11111110", "111111110", "1111111110"};

// Cr and Cb each have their own predictor; all four luma blocks share slot 2.
int Slot(Component c) { return c == kCr ? 0 : c == kCb ? 1 : 2; }

}  // namespace

// size is the bit length of |diff|. For example, diff -5 gives size 3, and the written value is -5
// + 8 - 1 = 2, i.e. 010. The predictor moves by 4 x diff modulo 1024, matching the 10-bit value
// the decoder rebuilds.
void Encoder::DcDiff(Component c, int diff) {
  const bool luma = c >= kY1;
  int size = 0;
  for (int a = diff < 0 ? -diff : diff; a; a >>= 1) ++size;
  bits_.PutString(luma ? kLumaSize[size] : kChromaSize[size]);
  if (size > 0) bits_.Put(static_cast<std::uint32_t>(diff > 0 ? diff : diff + (1 << size) - 1), size);
  int& p = pred_[Slot(c)];
  p = (p + 4 * diff) & 1023;
}

// Without differential DC, d goes out as a 10-bit two's-complement field, so -1 becomes 1023. The
// top clamp of 510 keeps the field from equalling 0x1FF, which EndOfFrame writes.
void Encoder::Dc(Component c, int d) {
  if (version_ != mdec::kVersionDiffDc) {
    d = std::clamp(d, -512, 510);
    bits_.Put(static_cast<std::uint32_t>(d) & 1023, 10);
    return;
  }
  // For example, d = -7 rounds to -8. With predictor 0, (-8 & 1023) = 1016 wraps to -8, and DcDiff
  // gets -2.
  d = static_cast<int>(std::lround(d / 4.0)) * 4;
  d = std::clamp(d, -512, 508);
  int delta = ((d & 1023) - pred_[Slot(c)]) & 1023;
  if (delta >= 512) delta -= 1024;
  DcDiff(c, delta / 4);
}

// The 16 bits hold the run in the top 6 bits and the level as 10-bit two's complement below.
void Encoder::Escape(int run, int level) {
  bits_.PutString(mdec::kEscape);
  bits_.Put(static_cast<std::uint32_t>(run & 63) << 10 | (static_cast<std::uint32_t>(level) & 1023), 16);
}

// Table codes carry only the magnitude; a sign bit follows, 1 for negative. Level 0 and pairs with
// no code go out as escapes.
void Encoder::Ac(int run, int level) {
  std::string code;
  if (level != 0 && TableCode(run, level < 0 ? -level : level, &code)) {
    bits_.PutString(code);
    bits_.Put(level < 0, 1);
  } else {
    Escape(run, std::clamp(level, -512, 511));
  }
}

void Encoder::EndOfBlock() { bits_.PutString(mdec::kEndOfBlock); }

void Encoder::EndOfFrame() {
  if (version_ == mdec::kVersionDiffDc) bits_.PutString("1111111111");
  else bits_.Put(0x1FF, 10);
}

// Zero levels only lengthen the run, and trailing zeros are implied by the end-of-block code.
// Levels non-zero only at positions 1 and 4 emit (0, l1) then (2, l4).
void Encoder::Block(Component c, const int levels[64]) {
  Dc(c, levels[0]);
  int run = 0;
  for (int pos = 1; pos < 64; ++pos) {
    if (levels[pos] == 0) {
      ++run;
      continue;
    }
    Ac(run, levels[pos]);
    run = 0;
  }
  EndOfBlock();
}

// Word 0 is the exact count of 16-bit words, because Bytes is always even. padTo zero-fills the
// whole output, header included.
std::vector<std::uint8_t> Encoder::Finish(std::size_t padTo) const {
  std::vector<std::uint8_t> stream = bits_.Bytes();
  std::vector<std::uint8_t> out = FrameHeader(q_, version_, static_cast<std::uint16_t>(stream.size() / 2));
  out.insert(out.end(), stream.begin(), stream.end());
  if (out.size() < padTo) out.resize(padTo, 0);
  return out;
}

namespace {

struct BasisTable {
  double b[8][8];  // b[u][x] = c(u) cos((2x + 1) u pi / 16)
  BasisTable() {
    for (int u = 0; u < 8; ++u)
      for (int x = 0; x < 8; ++x) b[u][x] = (u == 0 ? std::sqrt(0.125) : 0.5) * std::cos((2 * x + 1) * u * M_PI / 16.0);
  }
};

// Forward DCT of 64 samples (natural order) into quantised levels in scan
// order: levels[0] = d with coefficient 0 = 2d; AC level = coefficient x 8 /
// (q x matrix), rounded.
void Quantise(const double* samples, int q, int levels[64]) {
  static const BasisTable basis;
  const auto& B = basis.b;
  double rows[8][8], coef[64];
  for (int y = 0; y < 8; ++y)
    for (int u = 0; u < 8; ++u) {
      double s = 0;
      for (int x = 0; x < 8; ++x) s += samples[y * 8 + x] * B[u][x];
      rows[y][u] = s;
    }
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 8; ++u) {
      double s = 0;
      for (int y = 0; y < 8; ++y) s += B[v][y] * rows[y][u];
      coef[v * 8 + u] = s;
    }
  // A flat block of value 10 has coefficient 0 = 80, so its DC level is 40.
  levels[0] = static_cast<int>(std::lround(coef[0] / 2.0));
  for (int pos = 1; pos < 64; ++pos) {
    const int at = mdec::kZigzag[pos];
    const double step = static_cast<double>(q) * mdec::kIntraMatrix[at];
    // For example, coefficient 100 with q 2 and matrix entry 16 gives 100 x 8 / 32 = 25.
    levels[pos] = std::clamp(static_cast<int>(std::lround(coef[at] * 8.0 / step)), -512, 511);
  }
}

}  // namespace

std::vector<std::uint8_t> EncodePicture(const std::uint8_t* rgb, int width, int height, int q, int version) {
  q = std::clamp(q, 1, 63);
  Encoder enc(q, version);
  // Partial macroblocks round up: a width of 33 gives 3 columns.
  const int cols = (width + 15) / 16, rows = (height + 15) / 16;
  // Reads past the edge repeat the last row or column. Samples are centred on 0.
  auto pixel = [&](int x, int y, int ch) -> double {
    x = std::min(x, width - 1);
    y = std::min(y, height - 1);
    return rgb[(static_cast<std::size_t>(y) * width + x) * 3 + ch] - 128.0;
  };
  // Macroblocks go down each column before moving right.
  for (int mx = 0; mx < cols; ++mx) {
    for (int my = 0; my < rows; ++my) {
      double y16[16][16], cb[64] = {}, cr[64] = {};
      for (int ly = 0; ly < 16; ++ly)
        for (int lx = 0; lx < 16; ++lx) {
          const double r = pixel(mx * 16 + lx, my * 16 + ly, 0);
          const double g = pixel(mx * 16 + lx, my * 16 + ly, 1);
          const double b = pixel(mx * 16 + lx, my * 16 + ly, 2);
          const double yy = 0.299 * r + 0.587 * g + 0.114 * b;
          y16[ly][lx] = yy;
          // Each chroma sample is the mean of a 2x2 pixel group, since each pixel adds a quarter.
          cb[(ly >> 1) * 8 + (lx >> 1)] += (b - yy) / mdec::kCbToB / 4.0;
          cr[(ly >> 1) * 8 + (lx >> 1)] += (r - yy) / mdec::kCrToR / 4.0;
        }
      int levels[64];
      Quantise(cr, q, levels);
      enc.Block(kCr, levels);
      Quantise(cb, q, levels);
      enc.Block(kCb, levels);
      // k = 0..3 takes the top-left, top-right, bottom-left and bottom-right 8x8 quarters.
      for (int k = 0; k < 4; ++k) {
        double y8[64];
        for (int ly = 0; ly < 8; ++ly)
          for (int lx = 0; lx < 8; ++lx) y8[ly * 8 + lx] = y16[(k >> 1) * 8 + ly][(k & 1) * 8 + lx];
        Quantise(y8, q, levels);
        enc.Block(static_cast<Component>(kY1 + k), levels);
      }
    }
  }
  return enc.Finish();
}

}  // namespace ksmdec
