// The span drawer: one row of a triangle, texel fetch, shading, blend and
// write. This is the hottest loop of the program, so each kind of triangle
// gets a loop specialised at compile time (colour mode, texture window,
// shading, dithering, blend mode); the generic loop covers HD replacement and
// the simple (KS_ACCURATE=0) path and defines what every specialised loop
// must produce, pixel for pixel.
#include <algorithm>
#include <type_traits>

#include "host/gpu/libgpu.h"
#include "host/gpu/pixel.h"
#include "host/gpu/raster.h"
#include "host/gpu/raster_pixel.h"
#include "host/gpu/raster_span_simd.h"

namespace KS_EDITION_NS {

namespace {

// The texel for coordinates (tu, tv) from the HD image, when the triangle has
// one and it covers that texel; else false.
bool HdTexel(const RasterSpanState* st, u32 tu, u32 tv, u32 u, u32 v, u16* texel) {
  const s32 tph = st->texelsPerHalfword;
  const s32 column = static_cast<s32>(tu) / tph + st->pageX;
  const s32 row = static_cast<s32>(tv) + st->pageY;
  if (column < st->regionX || column >= st->regionX + st->regionW || row < st->regionY ||
      row >= st->regionY + st->regionH) {
    return false;
  }
  s64 hx = (((static_cast<s64>(column - st->regionX) * tph + static_cast<s32>(tu) % tph) << 24) + (u & 0xFFFFFF)) *
               st->hdScaleX >> 40;
  s64 hy = (((static_cast<s64>(row - st->regionY)) << 24) + (v & 0xFFFFFF)) * st->hdScaleY >> 40;
  hx = std::clamp<s64>(hx, 0, st->hdWidth - 1);
  hy = std::clamp<s64>(hy, 0, st->hdHeight - 1);
  *texel = st->hdPixels[hy * st->hdWidth + hx];
  return true;
}

// A texel's channel c5 modulated by m (128 = unchanged) plus the dither offset,
// clamped and reduced to five bits.
constexpr u32 ShadeChannel(u32 c5, s32 m, s32 d) {
  return static_cast<u32>(ClampByte((static_cast<s32>(c5 << 3) * m >> 7) + d)) >> 3;
}

inline u16 ShadeTexel(u32 texel, s32 r, s32 g, s32 b, s32 d) {
  return MakePixel(ShadeChannel(PixelRed(texel), r, d), ShadeChannel(PixelGreen(texel), g, d),
                   ShadeChannel(PixelBlue(texel), b, d));
}

void SpanGeneric(const RasterSpanState* st, u16*, s32 x0, s32 x1, s32 y, u32 u, u32 v) {
  const RasterTarget* t = st->target;
  const bool dither = PC_RasterAccurate() && t->dither;
  const s8* drow = DitherMatrix[y & 3];
  for (s32 x = x0; x < x1; x++, u += static_cast<u32>(st->dudx), v += static_cast<u32>(st->dvdx)) {
    const s32 d = dither ? drow[x & 3] : 0;
    if (!st->textured) {
      PC_PlotPixel(t, x, y, PixelFromRgb8(st->r + d, st->g + d, st->b + d), st->abr, st->semi, 0);
      continue;
    }
    const u32 tu = u >> 24, tv = v >> 24;
    u16 texel;
    if (!st->hdPixels || !HdTexel(st, tu, tv, u, v, &texel)) {
      texel = PC_FetchTexel(t->windowMaskX, t->windowMaskY, t->windowOffsetX, t->windowOffsetY, st->tpage, st->clut,
                            static_cast<s32>(tu), static_cast<s32>(tv));
    }
    if (texel == 0) continue;  // transparent
    PC_PlotPixel(t, x, y, ShadeTexel(texel, st->r, st->g, st->b, d), st->abr, st->semi && (texel & kPixelMask), 1);
  }
}

// Shading variants of the specialised loops.
enum Shade { kShadeNone, kShadeModulate, kShadeDither };

// ShadeChannel for every modulation m, dither offset d (-4..3) and channel
// value: [m][d + 4][c5]. A triangle touches a few hundred bytes of it.
struct ShadeTable {
  u8 v[256][8][32];
  constexpr ShadeTable() : v() {
    for (int m = 0; m < 256; m++)
      for (int d = -4; d < 4; d++)
        for (u32 c = 0; c < 32; c++) v[m][d + 4][c] = static_cast<u8>(ShadeChannel(c, m, d));
  }
};
constexpr ShadeTable kShade;

// The texel fetch of a triangle's spans: its page, its palette and the
// target's texture window, set up once per span.
template <int Mode, bool Window>
struct TexelSource {
  u32 keepU, setU, keepV, setV, page, palette;
  const u16* vram;
  TexelSource(const RasterSpanState* st) {
    const RasterTarget* t = st->target;
    keepU = ~static_cast<u32>(t->windowMaskX * 8), setU = static_cast<u32>((t->windowOffsetX & t->windowMaskX) * 8);
    keepV = ~static_cast<u32>(t->windowMaskY * 8), setV = static_cast<u32>((t->windowOffsetY & t->windowMaskY) * 8);
    page = static_cast<u32>(((st->tpage & 0x10) * 16) * kVramWidth + (st->tpage & 0xF) * 64);
    palette = (static_cast<u32>(st->clut >> 6) & 0x1FF) * kVramWidth + static_cast<u32>(st->clut & 0x3F) * 16;
    vram = gVram;
  }
  // The video memory address of the texel row of 8.24 value v.
  u32 Line(u32 v) const {
    u32 tv = v >> 24;
    if constexpr (Window) tv = (tv & keepV) | setV;
    return page + tv * kVramWidth;
  }
  // The texel of 8.24 value u on a texel row.
  u32 Texel(u32 line, u32 u) const {
    u32 tu = u >> 24;
    if constexpr (Window) tu = (tu & keepU) | setU;
    if constexpr (Mode == 0) {
      const u32 hw = vram[(line + (tu >> 2)) & kVramAddressMask];
      return vram[(palette + ((hw >> ((tu & 3) * 4)) & 0xF)) & kVramAddressMask];
    } else if constexpr (Mode == 1) {
      const u32 hw = vram[(line + (tu >> 1)) & kVramAddressMask];
      return vram[(palette + ((hw >> ((tu & 1) * 8)) & 0xFF)) & kVramAddressMask];
    } else {
      return vram[(line + tu) & kVramAddressMask];
    }
  }
};

// The shading of a non-transparent texel on row y: channel tables per dither
// column (all the same column without dithering).
template <int ShadeKind>
struct RowShade {
  const u8* r[4];  // r, g, b are 0..255 here (PC_PrepareSpan)
  const u8* g[4];
  const u8* b[4];
  RowShade(const RasterSpanState* st, s32 y) {
    for (int k = 0; k < 4; k++) {
      const int d = ShadeKind == kShadeDither ? DitherMatrix[y & 3][k] + 4 : 4;
      r[k] = kShade.v[st->r][d];
      g[k] = kShade.v[st->g][d];
      b[k] = kShade.v[st->b][d];
    }
  }
  // The colour of the texel at column x, without the mask bit.
  u32 Colour(u32 texel, s32 x) const {
    if constexpr (ShadeKind == kShadeNone) {
      return texel & kPixelColour;
    } else {
      const int k = ShadeKind == kShadeDither ? (x & 3) : 0;
      return r[k][texel & 31] | (g[k][(texel >> 5) & 31] << 5) | (b[k][(texel >> 10) & 31] << 10);
    }
  }
};

// A shaded texel's colour written over a target pixel: blended when the
// triangle blends and the texel has the mask bit.
template <int Blend>
inline u16 Written(u32 colour, u32 texel, u32 under) {
  if constexpr (Blend >= 0) {
    if (texel & kPixelMask) return static_cast<u16>(BlendPackedMode<Blend>(colour | kPixelMask, under) | kPixelMask);
  }
  return static_cast<u16>(colour);
}

template <int Mode, bool Window, int ShadeKind, int Blend>
void SpanTextured(const RasterSpanState* st, u16* row, s32 x0, s32 x1, s32 y, u32 u, u32 v) {
  const u32 du = static_cast<u32>(st->dudx), dv = static_cast<u32>(st->dvdx);
  const TexelSource<Mode, Window> src(st);
  const RowShade<ShadeKind> shade(st, y);
  // Sprites and upright quads keep v constant along a row: their texel row
  // is then found once per span.
  auto loop = [&](auto constantV) {
    u32 fixedLine = 0;
    if constexpr (constantV) fixedLine = src.Line(v);
    for (s32 x = x0; x < x1; x++, u += du) {
      u32 line = fixedLine;
      if constexpr (!constantV) {
        line = src.Line(v);
        v += dv;
      }
      const u32 texel = src.Texel(line, u);
      if (texel == 0) continue;
      row[x] = Written<Blend>(shade.Colour(texel, x), texel, row[x]);
    }
  };
  if (dv == 0) {
    loop(std::true_type{});
  } else {
    loop(std::false_type{});
  }
}

// A native span of a replicated sprite (RasterSpanState::replicate = n):
// each native pixel's texel and colour are found once, shaded as at native
// scale (the dither offset of its native column and row), then written to
// its n x n block, target rows y * n .. y * n + n - 1.
template <int Mode, bool Window, int ShadeKind, int Blend>
void SpanBlock(const RasterSpanState* st, u16*, s32 x0, s32 x1, s32 y, u32 u, u32 v) {
  const u32 du = static_cast<u32>(st->dudx), dv = static_cast<u32>(st->dvdx);
  const TexelSource<Mode, Window> src(st);
  const RowShade<ShadeKind> shade(st, y);
  // Colour in the low half, the texel's mask bit kept for blending; 0 for a
  // see-through texel (a shown one has bit 16 set).
  constexpr u32 kShown = 1u << 16;
  u32 colours[kVramWidth];
  const s32 count = std::min(x1 - x0, kVramWidth);
  for (s32 i = 0; i < count; i++, u += du, v += dv) {
    const u32 texel = src.Texel(src.Line(v), u);
    colours[i] = texel == 0 ? 0 : kShown | shade.Colour(texel, x0 + i) | (texel & kPixelMask);
  }
  const s32 n = st->replicate;
  for (s32 k = 0; k < n; k++) {
    u16* out = st->mem + static_cast<size_t>(y * n + k) * st->pitch + static_cast<size_t>(x0) * n;
    for (s32 i = 0; i < count; i++, out += n) {
      const u32 c = colours[i];
      if (c == 0) continue;
      for (s32 j = 0; j < n; j++) out[j] = Written<Blend>(c & kPixelColour, c, out[j]);
    }
  }
}

template <bool Dither, int Blend>
void SpanFlat(const RasterSpanState* st, u16* row, s32 x0, s32 x1, s32 y, u32, u32) {
  u16 colours[4];
  for (int k = 0; k < 4; k++) {
    const s32 d = Dither ? DitherMatrix[y & 3][k] : 0;
    colours[k] = PixelFromRgb8(st->r + d, st->g + d, st->b + d);
  }
  if constexpr (!Dither && Blend < 0) {
    std::fill(row + x0, row + x1, colours[0]);
    return;
  }
  for (s32 x = x0; x < x1; x++) {
    if constexpr (Blend >= 0) {
      row[x] = static_cast<u16>(BlendPackedMode<Blend>(colours[x & 3] | kPixelMask, row[x]) & kPixelColour);
    } else {
      row[x] = colours[x & 3];
    }
  }
}

// A span loop over the rows of a batch.
template <SpanKernel K>
void BatchOf(const RasterSpanState* st, const SpanRow* rows, s32 count) {
  for (s32 i = 0; i < count; i++) {
    const SpanRow& r = rows[i];
    K(st, st->mem + static_cast<size_t>(r.y) * st->pitch, r.x0, r.x1, r.y, r.u, r.v);
  }
}
template <SpanKernel K>
constexpr SpanLoops kLoops = {K, BatchOf<K>};

// Loop tables, indexed by blend + 1 (0 = no blending); Block: the loops of
// replicated sprites (SpanBlock).
template <int Mode, bool Window, int ShadeKind, int Blend, bool Block>
constexpr SpanKernel kTexturedKernel =
    Block ? SpanBlock<Mode, Window, ShadeKind, Blend> : SpanTextured<Mode, Window, ShadeKind, Blend>;

template <int Mode, bool Window, int ShadeKind, bool Block>
constexpr SpanLoops kTexturedByBlend[5] = {kLoops<kTexturedKernel<Mode, Window, ShadeKind, -1, Block>>,
                                           kLoops<kTexturedKernel<Mode, Window, ShadeKind, 0, Block>>,
                                           kLoops<kTexturedKernel<Mode, Window, ShadeKind, 1, Block>>,
                                           kLoops<kTexturedKernel<Mode, Window, ShadeKind, 2, Block>>,
                                           kLoops<kTexturedKernel<Mode, Window, ShadeKind, 3, Block>>};

template <int Mode, bool Window, bool Block>
constexpr const SpanLoops* kTexturedByShade[3] = {kTexturedByBlend<Mode, Window, kShadeNone, Block>,
                                                  kTexturedByBlend<Mode, Window, kShadeModulate, Block>,
                                                  kTexturedByBlend<Mode, Window, kShadeDither, Block>};

template <int Mode, bool Block>
constexpr const SpanLoops* const* kTexturedByWindow[2] = {kTexturedByShade<Mode, false, Block>,
                                                          kTexturedByShade<Mode, true, Block>};

// [block][mode][window][shade][blend + 1]
constexpr const SpanLoops* const* const* kTextured[2][3] = {
    {kTexturedByWindow<0, false>, kTexturedByWindow<1, false>, kTexturedByWindow<2, false>},
    {kTexturedByWindow<0, true>, kTexturedByWindow<1, true>, kTexturedByWindow<2, true>}};

constexpr SpanLoops kFlat[2][5] = {{kLoops<SpanFlat<false, -1>>, kLoops<SpanFlat<false, 0>>, kLoops<SpanFlat<false, 1>>,
                                    kLoops<SpanFlat<false, 2>>, kLoops<SpanFlat<false, 3>>},
                                   {kLoops<SpanFlat<true, -1>>, kLoops<SpanFlat<true, 0>>, kLoops<SpanFlat<true, 1>>,
                                    kLoops<SpanFlat<true, 2>>, kLoops<SpanFlat<true, 3>>}};
constexpr SpanLoops kGeneric = kLoops<SpanGeneric>;

// A replicated sprite that no specialised loop draws: each native pixel's
// block drawn one target row at a time with the texel of its native texture
// values (dithered, unlike SpanBlock, at the target's pixels).
void SpanBlockGeneric(const RasterSpanState* st, u16*, s32 x0, s32 x1, s32 y, u32 u, u32 v) {
  const s32 n = st->replicate;
  RasterSpanState block = *st;
  block.dudx = block.dvdx = 0;
  for (s32 x = x0; x < x1; x++, u += static_cast<u32>(st->dudx), v += static_cast<u32>(st->dvdx)) {
    for (s32 k = 0; k < n; k++) SpanGeneric(&block, nullptr, x * n, x * n + n, y * n + k, u, v);
  }
}
constexpr SpanLoops kBlockGeneric = kLoops<SpanBlockGeneric>;

void SelectSpanLoops(RasterSpanState* st) {
  st->mem = PC_TargetMemory(st->target, &st->pitch, &st->memWidth, &st->memHeight);
  const RasterTarget* t = st->target;
  auto byte = [](s32 c) { return c >= 0 && c <= 255; };
  if (st->hdPixels || !PC_RasterAccurate() || st->abr < 0 || st->abr > 3 || !byte(st->r) || !byte(st->g) ||
      !byte(st->b)) {
    const SpanLoops& loops = st->replicate > 1 ? kBlockGeneric : kGeneric;
    st->kernel = st->scalar = loops.span;
    st->batch = loops.batch;
    return;
  }
  const int blend = st->semi ? st->abr + 1 : 0;
  const bool dither = t->dither != 0;
  const s32 level = PC_RasterSimdLevel();
  if (!st->textured) {
    SpanLoops loops = kFlat[dither][blend];
    st->scalar = loops.span;
    if (level > kRasterSimdPortable) {
      if (const SpanLoops* v = PC_SimdFlatLoops(level, dither, blend - 1)) loops = *v;
    }
    st->kernel = loops.span;
    st->batch = loops.batch;
    return;
  }
  const int mode = std::min((st->tpage >> 7) & 3, 2);
  const bool window = t->windowMaskX != 0 || t->windowMaskY != 0;
  const bool plain = st->r == 128 && st->g == 128 && st->b == 128;
  const int shade = dither ? kShadeDither : (plain ? kShadeNone : kShadeModulate);
  // Replicated sprites (textured only) have their own loops.
  const bool block = st->replicate > 1;
  SpanLoops loops = kTextured[block][mode][window][shade][blend];
  st->scalar = loops.span;
  if (level > kRasterSimdPortable && !block) {
    if (const SpanLoops* v = PC_SimdTexturedLoops(level, mode, window, shade, blend - 1)) loops = *v;
  }
  st->kernel = loops.span;
  st->batch = loops.batch;
}

}  // namespace

void PC_PrepareSpan(RasterSpanState* st) {
  SelectSpanLoops(st);
  if (st->replicate > 1) {
    st->memWidth /= st->replicate;
    st->memHeight /= st->replicate;
  }
}

void PC_DrawSpan(const RasterSpanState* st, s32 y, s32 xStart, s32 xEnd, u32 uRow, u32 vRow) {
  if (!st->mem || y < 0 || y >= st->memHeight) return;
  // Columns outside the target's memory would be skipped pixel by pixel.
  const s32 x0 = std::max({st->clipLeft, xStart, 0});
  const s32 x1 = std::min({xEnd, st->clipRight + 1, st->memWidth});
  if (x0 >= x1) return;
  const u32 u = uRow + static_cast<u32>(st->dudx) * static_cast<u32>(x0);
  const u32 v = vRow + static_cast<u32>(st->dvdx) * static_cast<u32>(x0);
  st->kernel(st, st->mem + static_cast<size_t>(y) * st->pitch, x0, x1, y, u, v);
}

}  // namespace KS_EDITION_NS
