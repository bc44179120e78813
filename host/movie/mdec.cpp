// Movie-frame decoder. Compiled with -ffp-contract=off: every multiply and
// add is rounded to single precision on its own, in the order written, so
// the pixels are the same on every compiler and machine.
#include "host/movie/mdec.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/movie/mdec_tables.h"

namespace KS_EDITION_NS {

float gMdecCosTable[8][8];

namespace {

// The table as c(u) x cosf(float((2x + 1) u) x 3.1415927 x 0.0625) gives it
// in single precision (a test checks the recipe against these), written out
// so that a different maths library cannot change a pixel.
constexpr float kCosTable[8][8] = {
    {0x1.6a09e6p-2f, 0x1.6a09e6p-2f, 0x1.6a09e6p-2f, 0x1.6a09e6p-2f, 0x1.6a09e6p-2f, 0x1.6a09e6p-2f,
     0x1.6a09e6p-2f, 0x1.6a09e6p-2f},
    {0x1.f6297cp-2f, 0x1.a9b662p-2f, 0x1.1c73b2p-2f, 0x1.8f8b78p-4f, -0x1.8f8b84p-4f, -0x1.1c73b8p-2f,
     -0x1.a9b664p-2f, -0x1.f6297ep-2f},
    {0x1.d906bcp-2f, 0x1.87de2ap-3f, -0x1.87de3p-3f, -0x1.d906cp-2f, -0x1.d906bcp-2f, -0x1.87de16p-3f,
     0x1.87de36p-3f, 0x1.d906bep-2f},
    {0x1.a9b662p-2f, -0x1.8f8b84p-4f, -0x1.f6297ep-2f, -0x1.1c73acp-2f, 0x1.1c73bap-2f, 0x1.f6297cp-2f,
     0x1.8f8b62p-4f, -0x1.a9b668p-2f},
    {0x1.6a09e6p-2f, -0x1.6a09e6p-2f, -0x1.6a09e2p-2f, 0x1.6a09eep-2f, 0x1.6a09e6p-2f, -0x1.6a09f6p-2f,
     -0x1.6a09dep-2f, 0x1.6a09e8p-2f},
    {0x1.1c73b2p-2f, -0x1.f6297ep-2f, 0x1.8f8b9p-4f, 0x1.a9b65ap-2f, -0x1.a9b668p-2f, -0x1.8f8b76p-4f,
     0x1.f6297ep-2f, -0x1.1c73c8p-2f},
    {0x1.87de2ap-3f, -0x1.d906bcp-2f, 0x1.d906bep-2f, -0x1.87de4ap-3f, -0x1.87de0cp-3f, 0x1.d906b6p-2f,
     -0x1.d906c4p-2f, 0x1.87de4ap-3f},
    {0x1.8f8b78p-4f, -0x1.1c73acp-2f, 0x1.a9b65ap-2f, -0x1.f6297ap-2f, 0x1.f62982p-2f, -0x1.a9b662p-2f,
     0x1.1c73d2p-2f, -0x1.8f8c28p-4f},
};

bool gCosBuilt = false;

void BuildCosTable() {
  for (int u = 0; u < 8; ++u)
    for (int x = 0; x < 8; ++x) gMdecCosTable[u][x] = kCosTable[u][x];
  gCosBuilt = true;
}

// --- AC code lookup ------------------------------------------------------
// The codes are matched with three small tables built from the code list:
// A by the first 8 bits (codes of up to 8 bits, the end of block and the
// escape), B by bits 8..15 after eight 0 bits (codes of 13..16 bits; four
// more 0 bits are invalid), C by the first 12 bits for the codes of 10 and
// 12 bits that start 0000 001 or 0000 0001.

enum AcKind : u8 { kAcNone = 0, kAcRunLevel, kAcEnd, kAcEscape, kAcTableB, kAcTableC, kAcInvalid };

struct AcEntry {
  u8 kind;
  u8 length;  // code bits, without the sign bit
  u8 run;
  u8 level;
};

struct AcTables {
  AcEntry a[256];
  AcEntry b[256];
  AcEntry c[64];
};

constexpr void Fill(AcEntry* table, int indexBits, std::uint32_t code, int codeBits, AcEntry e) {
  // codeBits of `code` are the top bits of an indexBits-wide index.
  const int free = indexBits - codeBits;
  for (std::uint32_t low = 0; low < (1u << free); ++low) table[(code << free) | low] = e;
}

constexpr AcTables BuildAcTables() {
  AcTables t{};
  Fill(t.a, 8, mdec::CodeValue(mdec::kEndOfBlock), 2, {kAcEnd, 2, 0, 0});
  Fill(t.a, 8, mdec::CodeValue(mdec::kEscape), 6, {kAcEscape, 6, 0, 0});
  Fill(t.a, 8, 0, 8, {kAcTableB, 0, 0, 0});
  Fill(t.a, 8, 1, 8, {kAcTableC, 0, 0, 0});
  Fill(t.a, 8, 1, 7, {kAcTableC, 0, 0, 0});
  for (int i = 0; i < 16; ++i) t.b[i] = {kAcInvalid, 12, 0, 0};
  for (const mdec::AcCode& c : mdec::kAcCodes) {
    const int n = mdec::CodeLength(c.bits);
    const std::uint32_t v = mdec::CodeValue(c.bits);
    const AcEntry e{kAcRunLevel, static_cast<u8>(n), c.run, c.level};
    if (n <= 8) Fill(t.a, 8, v, n, e);
    else if (n <= 12) Fill(t.c, 6, v & ((1u << (n - 6)) - 1), n - 6, e);  // top 6 bits are 0000 00
    else Fill(t.b, 8, v & ((1u << (n - 8)) - 1), n - 8, e);                // top 8 bits are 0
  }
  return t;
}

constexpr AcTables kAc = BuildAcTables();

// Every prefix reaches an entry: the tables cover the whole code space.
constexpr bool Complete() {
  for (const AcEntry& e : kAc.a)
    if (e.kind == kAcNone) return false;
  for (const AcEntry& e : kAc.b)
    if (e.kind == kAcNone) return false;
  for (int i = 16; i < 64; ++i)
    if (kAc.c[i].kind == kAcNone) return false;
  return true;
}
static_assert(Complete(), "the AC code list leaves a gap");

// --- Bits ----------------------------------------------------------------
// The same bit order and word availability as PC_MdecReadBits, with the next
// bits kept left-aligned in a 64-bit cache so a code can be looked at whole.
// Bits past the data read as 0; `count` says how many are real.
struct Bits {
  const u8* data;
  int words;
  int next;
  u64 cache;
  int count;

  void Refill() {
    while (count <= 48 && next < words) {
      const u64 w = static_cast<u64>(data[2 * next]) | static_cast<u64>(data[2 * next + 1]) << 8;
      cache |= w << (48 - count);
      count += 16;
      ++next;
    }
  }
  u32 Peek(int n) const { return static_cast<u32>(cache >> (64 - n)); }
  void Skip(int n) {
    cache <<= n;
    count -= n;
  }
};

// Results of one block.
enum BlockResult { kBlockOk = 0, kBlockEndOfFrame = 1, kBlockBadAc = 2 };

// DC size code of version 3 from the next 10 bits (zero-padded): its length,
// and the size or -1 for the end-of-frame code.
void DcSizeCode(u32 p10, bool luma, int* length, int* size) {
  const int ones = __builtin_clz(~(p10 << 22));  // leading 1 bits, 0..10
  if (ones == 10) {
    *length = 10;
    *size = -1;
    return;
  }
  if (luma) {
    if (ones == 0) {
      *length = 2;
      *size = 1 + static_cast<int>((p10 >> 8) & 1);
    } else if (ones == 1) {
      *length = 3;
      *size = (p10 >> 7) & 1 ? 3 : 0;
    } else {
      *length = ones + 1;
      *size = ones + 2;
    }
  } else {
    if (ones == 0) {
      *length = 2;
      *size = static_cast<int>((p10 >> 8) & 1);
    } else {
      *length = ones + 1;
      *size = ones + 1;
    }
  }
}

struct FrameState {
  Bits bits;
  bool diffDc;
  u32 q;
  s32 pred[3];  // Cr, Cb, Y
};

// Coefficients of one block into `coef` (natural order, cleared by the
// caller); `rows` gets a bit for every row that may hold a non-zero value.
BlockResult DecodeBlock(FrameState& s, int component, float* coef, u32* rows) {
  Bits& b = s.bits;
  b.Refill();
  s32 d;
  if (!s.diffDc) {
    if (b.count < 10) return kBlockEndOfFrame;
    const u32 v = b.Peek(10);
    b.Skip(10);
    if (v == 0x1FF) return kBlockEndOfFrame;
    d = v >= 512 ? static_cast<s32>(v) - 1024 : static_cast<s32>(v);
  } else {
    int length, size;
    DcSizeCode(b.Peek(10), component == 2, &length, &size);
    if (length > b.count) return kBlockEndOfFrame;
    if (size < 0) return kBlockEndOfFrame;
    if (length + size > b.count) return kBlockEndOfFrame;
    b.Skip(length);
    s32 diff = 0;
    if (size > 0) {
      const u32 v = b.Peek(size);
      b.Skip(size);
      diff = (v >> (size - 1)) ? static_cast<s32>(v) : static_cast<s32>(v) - ((1 << size) - 1);
    }
    s32& p = s.pred[component];
    p = (p + 4 * diff) & 1023;
    d = p >= 512 ? p - 1024 : p;
  }
  coef[0] = static_cast<float>(2 * d);
  u32 rowMask = 1;

  int pos = 0;
  for (;;) {
    b.Refill();
    const u32 top8 = static_cast<u32>(b.cache >> 56);
    AcEntry e = kAc.a[top8];
    if (e.kind == kAcTableB) e = kAc.b[(b.cache >> 48) & 0xFF];
    else if (e.kind == kAcTableC) e = kAc.c[(b.cache >> 52) & 0x3F];
    s32 run, level;
    bool escape = false;
    switch (e.kind) {
      case kAcEnd:
        if (b.count < 2) return kBlockBadAc;
        b.Skip(2);
        *rows = rowMask;
        return kBlockOk;
      case kAcEscape: {
        if (b.count < 22) return kBlockBadAc;
        const u32 field = b.Peek(22) & 0xFFFF;
        b.Skip(22);
        run = static_cast<s32>(field >> 10);
        level = static_cast<s32>(field & 0x3FF);
        if (level >= 512) level -= 1024;
        escape = true;
        break;
      }
      case kAcRunLevel: {
        if (b.count < e.length + 1) return kBlockBadAc;
        b.Skip(e.length);
        const u32 sign = b.Peek(1);
        b.Skip(1);
        run = e.run;
        level = sign ? -static_cast<s32>(e.level) : static_cast<s32>(e.level);
        break;
      }
      default:  // twelve 0 bits
        return kBlockBadAc;
    }
    pos += run + 1;
    if (pos > 63) {  // the block ends here; this coefficient is lost
      *rows = rowMask;
      return kBlockOk;
    }
    const int at = mdec::kZigzag[pos];
    const u32 mag = static_cast<u32>(level < 0 ? -level : level);
    u32 m = (mag * s.q * mdec::kIntraMatrix[at]) >> 3;
    if (escape) m = (m - 1) | 1;
    if (level < 0) m = 0u - m;
    coef[at] = static_cast<float>(static_cast<s32>(m));
    rowMask |= 1u << (at >> 3);
  }
}

// 8 x 8 inverse DCT: rows, then columns, each sum from 0 in increasing index.
// Rows that hold no coefficient add exact zeros and are skipped.
void InverseDct(const float* coef, u32 rows, float* out) {
  const float(*T)[8] = gMdecCosTable;
  float g[8][8];
  for (int v = 0; v < 8; ++v) {
    if (!(rows >> v & 1)) continue;
    float acc[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int u = 0; u < 8; ++u) {
      const float f = coef[v * 8 + u];
      if (f == 0.0f) continue;
      for (int x = 0; x < 8; ++x) acc[x] = acc[x] + f * T[u][x];
    }
    for (int x = 0; x < 8; ++x) g[v][x] = acc[x];
  }
  for (int y = 0; y < 8; ++y) {
    float acc[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int v = 0; v < 8; ++v) {
      if (!(rows >> v & 1)) continue;
      const float t = T[v][y];
      for (int x = 0; x < 8; ++x) acc[x] = acc[x] + g[v][x] * t;
    }
    for (int x = 0; x < 8; ++x) out[y * 8 + x] = acc[x];
  }
}

// Round to nearest, ties to even (the default rounding mode), as lrint does.
inline s32 RoundEven(float v) {
#if defined(__SSE2__)
  return _mm_cvtss_si32(_mm_set_ss(v));
#else
  return static_cast<s32>(std::lrint(v));
#endif
}

inline u16 Channel5(s32 c) {
  c += 128;
  if (c < 0) c = 0;
  if (c > 255) c = 255;
  return static_cast<u16>(c >> 3);
}

#if defined(__SSE2__)
// Eight pixels of one row of a Y block: the same single-precision operations
// as the scalar loop, four lanes at a time (the conversion rounds to nearest
// even, as lrint does in the default rounding mode).
inline __m128i Channel5x8(__m128 lo, __m128 hi) {
  // Saturating packs and adds keep every value outside 0..255 outside it.
  const __m128i v = _mm_packs_epi32(_mm_cvtps_epi32(lo), _mm_cvtps_epi32(hi));
  const __m128i c = _mm_min_epi16(_mm_max_epi16(_mm_adds_epi16(v, _mm_set1_epi16(128)), _mm_setzero_si128()),
                                  _mm_set1_epi16(255));
  return _mm_srli_epi16(c, 3);
}

inline void Convert8(const float* y, const float* cr4, const float* cb4, u16* dst) {
  const __m128 crq = _mm_loadu_ps(cr4), cbq = _mm_loadu_ps(cb4);
  const __m128 cr[2] = {_mm_unpacklo_ps(crq, crq), _mm_unpackhi_ps(crq, crq)};
  const __m128 cb[2] = {_mm_unpacklo_ps(cbq, cbq), _mm_unpackhi_ps(cbq, cbq)};
  __m128 r[2], g[2], b[2];
  for (int k = 0; k < 2; ++k) {
    const __m128 Y = _mm_loadu_ps(y + 4 * k);
    r[k] = _mm_add_ps(_mm_mul_ps(cr[k], _mm_set1_ps(mdec::kCrToR)), Y);
    g[k] = _mm_sub_ps(_mm_sub_ps(Y, _mm_mul_ps(cb[k], _mm_set1_ps(mdec::kCbToG))), _mm_mul_ps(cr[k], _mm_set1_ps(mdec::kCrToG)));
    b[k] = _mm_add_ps(_mm_mul_ps(cb[k], _mm_set1_ps(mdec::kCbToB)), Y);
  }
  // A value beyond the 32-bit range converts to INT_MIN here as in the
  // scalar conversion, so both give the same pixel.
  const __m128i px = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(Channel5x8(b[0], b[1]), 10),
                                               _mm_slli_epi16(Channel5x8(g[0], g[1]), 5)),
                                  Channel5x8(r[0], r[1]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), px);
}
#endif

// blocks: Cr, Cb, Y1..Y4.
void WriteMacroblock(const float (*blocks)[64], int mx, int my, int width, int height, u16* out) {
  const int x0 = mx * 16, y0 = my * 16;
  const int w = width - x0 < 16 ? width - x0 : 16;
  const int h = height - y0 < 16 ? height - y0 : 16;
  const float* cr = blocks[0];
  const float* cb = blocks[1];
#if defined(__SSE2__)
  if (w == 16) {
    for (int ly = 0; ly < h; ++ly) {
      u16* row = out + static_cast<long>(y0 + ly) * width + x0;
      const int c = (ly >> 1) * 8;
      for (int half = 0; half < 2; ++half)
        Convert8(blocks[2 + (ly >> 3) * 2 + half] + (ly & 7) * 8, cr + c + half * 4, cb + c + half * 4, row + half * 8);
    }
    return;
  }
#endif
  for (int ly = 0; ly < h; ++ly) {
    u16* row = out + static_cast<long>(y0 + ly) * width + x0;
    for (int lx = 0; lx < w; ++lx) {
      const float Y = blocks[2 + (ly >> 3) * 2 + (lx >> 3)][(ly & 7) * 8 + (lx & 7)];
      const int c = (ly >> 1) * 8 + (lx >> 1);
      const float Cr = cr[c], Cb = cb[c];
      const s32 r = RoundEven(Cr * mdec::kCrToR + Y);
      const s32 g = RoundEven((Y - Cb * mdec::kCbToG) - Cr * mdec::kCrToG);
      const s32 bl = RoundEven(Cb * mdec::kCbToB + Y);
      row[lx] = static_cast<u16>(Channel5(bl) << 10 | Channel5(g) << 5 | Channel5(r));
    }
  }
}

inline u16 ReadU16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }

}  // namespace

int PC_MdecReadBits(MdecBitReader* r) {
  if (r->bitPos < 0) {
    const s32 at = r->wordIndex * 2;
    if (r->wordIndex < 0 || at + 1 >= r->size) return -1;
    r->word = ReadU16(r->data + at);
    ++r->wordIndex;
    r->bitPos = 14;
    return r->word >> 15 & 1;
  }
  return r->word >> r->bitPos-- & 1;
}

int PC_MdecDecodeFrame(const u8* frame, int length, int width, int height, u16* out) {
  if (!gCosBuilt) BuildCosTable();
  if (length < 8) return -1;
  if (ReadU16(frame + 2) != mdec::kFrameMagic) return -2;
  if (width <= 0 || height <= 0) return 0;

  FrameState s{};
  s.q = ReadU16(frame + 4) & 63;
  s.diffDc = ReadU16(frame + 6) == mdec::kVersionDiffDc;
  s.bits = Bits{frame + 8, (length - 8) / 2, 0, 0, 0};

  const int cols = (width + 15) / 16, rowsOfBlocks = (height + 15) / 16;
  static constexpr int kComponent[6] = {0, 1, 2, 2, 2, 2};
  float samples[6][64];
  for (int mx = 0; mx < cols; ++mx) {
    for (int my = 0; my < rowsOfBlocks; ++my) {
      for (int k = 0; k < 6; ++k) {
        float coef[64] = {};
        u32 rows = 0;
        const BlockResult r = DecodeBlock(s, kComponent[k], coef, &rows);
        if (r == kBlockEndOfFrame) return 0;
        if (r == kBlockBadAc) return -3;
        InverseDct(coef, rows, samples[k]);
      }
      WriteMacroblock(samples, mx, my, width, height, out);
    }
  }
  return 0;
}

}  // namespace KS_EDITION_NS
