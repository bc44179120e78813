// Rasteriser throughput: nanoseconds per pixel for each colour mode, blend
// mode and dithering, nanoseconds per native pixel of a screen-aligned
// sprite at internal scales 1, 2 and 4 (drawn texel for texel, stretched or
// shrunk), and milliseconds per battle-like frame drawn by DrawOTag at native
// resolution. With KS_VRAM_DUMP=1 the frame benchmark also dumps the
// video memory it drew.
#define KS_EDITION_US 1  // the benchmark drives the USA/Asia edition's copy

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "host/gpu/hires_vram.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/pixel.h"
#include "host/gpu/raster.h"

using namespace us;

namespace {

// Texture pages: 4-bit at (512, 0), 15-bit at (576, 0), 8-bit at (832, 0);
// palettes in rows 480..511.
constexpr int kPageX[3] = {512, 832, 576};

u16& At(int x, int y) { return gVram[y * kVramWidth + x]; }

// Noise texels, every one non-zero (and with the mask bit when asked), so
// every pixel of the span benchmark is drawn and, when blending, blended.
void FillTextures(bool maskBit) {
  std::mt19937 rng(1);
  for (int y = 0; y < 256; y++)
    for (int x = 512; x < 1024; x++) At(x, y) = static_cast<u16>(rng() | 0x0421);
  for (int y = 480; y < 512; y++) {
    for (int x = 0; x < 1024; x++) {
      const u16 p = static_cast<u16>((rng() & 0x7FFF) | 0x0421);
      At(x, y) = maskBit ? (p | kPixelMask) : p;
    }
  }
  if (maskBit) {
    for (int y = 0; y < 256; y++)
      for (int x = kPageX[2]; x < kPageX[2] + 256; x++) At(x, y) |= kPixelMask;
  }
}

// Pictures one can check by eye in a dump: a sky-and-ground background
// (15-bit), ringed discs on a 32 x 32 grid (4-bit, index 0 outside them),
// a stone pattern (8-bit), and colour ramps as palettes.
void PaintBattleTextures() {
  for (int y = 0; y < 256; y++) {
    for (int u = 0; u < 256; u++) {
      const bool sky = y < 100;
      const u32 r = sky ? 8 + y / 8 : ((u / 16 + y / 16) % 2 ? 12 : 9);
      const u32 g = sky ? 12 + y / 8 : ((u / 16 + y / 16) % 2 ? 20 : 15);
      const u32 b = sky ? 31 - y / 10 : 6;
      At(kPageX[2] + u, y) = MakePixel(r, g, b);
    }
  }
  for (int y = 0; y < 256; y++) {
    for (int hw = 0; hw < 64; hw++) {
      u16 word = 0;
      for (int k = 0; k < 4; k++) {
        const int u = hw * 4 + k, dx = u % 32 - 16, dy = y % 32 - 16;
        const int d2 = dx * dx + dy * dy;
        const int index = d2 >= 15 * 15 ? 0 : 1 + (d2 / 16) % 15;
        word = static_cast<u16>(word | (index << (k * 4)));
      }
      At(kPageX[0] + hw, y) = word;
    }
    for (int hw = 0; hw < 128; hw++) {
      const int u0 = hw * 2, u1 = hw * 2 + 1;
      const int i0 = ((u0 / 8) ^ (y / 8)) * 37 % 256, i1 = ((u1 / 8) ^ (y / 8)) * 37 % 256;
      At(kPageX[1] + hw, y) = static_cast<u16>(i0 | (i1 << 8));
    }
  }
  for (int row = 480; row < 512; row++) {
    for (int x = 0; x < 1024; x++) {
      const int hue = (x / 16 + row) % 6, level = 6 + (x % 16) + (row - 480) / 4;
      const u32 c = static_cast<u32>(std::min(level, 31));
      const u32 r = hue == 0 || hue == 3 || hue == 5 ? c : c / 3;
      const u32 g = hue == 1 || hue == 3 || hue == 4 ? c : c / 3;
      const u32 b = hue == 2 || hue == 4 || hue == 5 ? c : c / 3;
      At(x, row) = x % 16 == 0 ? 0 : MakePixel(r, g, b);  // entry 0 of every palette: transparent
    }
  }
}

// Args: colour mode (-1 flat, 0 4-bit, 1 8-bit, 2 15-bit), blend (-1 opaque, 0..3), dither.
void BM_SpanPixels(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int blend = static_cast<int>(state.range(1));
  const int dither = static_cast<int>(state.range(2));
  FillTextures(blend >= 0);
  RasterTarget t = {0, 0, 1024, 512, 0, 0, dither, 0, 0, 0, 0, 0, 1};
  const RasterVertex a = {0, 0, 0, 0}, b = {256, 0, 256, 0}, c = {0, 256, 0, 256}, d = {256, 256, 256, 256};
  const s32 tpage = mode < 0 ? 0 : GetTPage(mode, std::max(blend, 0), kPageX[mode], 0);
  const s32 clut = GetClut(0, 480);
  for (auto _ : state) {
    PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, mode >= 0, tpage, clut, blend >= 0, std::max(blend, 0));
    benchmark::ClobberMemory();
  }
  state.counters["per_px"] =
      benchmark::Counter(256.0 * 256.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SpanArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"mode", "blend", "dither"});
  for (int mode = -1; mode <= 2; mode++)
    for (int blend = -1; blend <= 3; blend++)
      for (int dither = 0; dither <= 1; dither++) b->Args({mode, blend, dither});
}
BENCHMARK(BM_SpanPixels)->Apply(SpanArgs);

// A screen-aligned 4-bit sprite at internal scale 1, 2 or 4 (the native
// memory at 1, the high-resolution memory else): texel for texel (64 x 64),
// stretched (64 x 48 texels over 160 x 120, the loading word's kind of
// stretch) or shrunk (128 x 128 texels over 80 x 80); opaque or
// semi-transparent. per_px is the time per native pixel of the sprite.
// Args: scale, kind (0 texel for texel, 1 stretched, 2 shrunk), semi.
void BM_ScaledSprite(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));
  const int semi = static_cast<int>(state.range(2));
  FillTextures(semi != 0);
  static std::vector<u16> hires(static_cast<size_t>(kVramPixels) * 16);
  gHiresVram = hires.data();
  RasterTarget t = {0, 0, 1024, 512, 0, 0, 0, 0, 0, 0, 0, scale > 1 ? 1 : 0, scale};
  constexpr int kW[3] = {64, 160, 80}, kH[3] = {64, 120, 80}, kTexW[3] = {64, 64, 128}, kTexH[3] = {64, 48, 128};
  const double x0 = 40, y0 = 30, x1 = x0 + kW[kind], y1 = y0 + kH[kind], u1 = kTexW[kind], v1 = kTexH[kind];
  const RasterVertex a = {x0, y0, 0, 0}, b = {x1, y0, u1, 0}, c = {x0, y1, 0, v1}, d = {x1, y1, u1, v1};
  const s32 tpage = GetTPage(0, 0, kPageX[0], 0), clut = GetClut(0, 480);
  for (auto _ : state) {
    PC_DrawPolygon(&t, &a, &b, &c, &d, 128, 128, 128, 1, tpage, clut, semi, 0);
    benchmark::ClobberMemory();
  }
  gHiresVram = nullptr;
  state.counters["per_px"] = benchmark::Counter(static_cast<double>(kW[kind]) * kH[kind],
                                                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScaledSprite)->ArgNames({"scale", "kind", "semi"})->ArgsProduct({{1, 2, 4}, {0, 1, 2}, {0, 1}});

// A video memory fill (ClearImage): the display area (320x240) and the whole
// memory (1024x512), the second on the band threads.
void BM_VramFill(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  int shade = 0;
  for (auto _ : state) {
    PC_VramFill(0, 0, w, h, shade, 16, 32);
    shade = (shade + 8) & 0xFF;
    benchmark::ClobberMemory();
  }
  state.counters["per_px"] = benchmark::Counter(static_cast<double>(w) * h,
                                                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VramFill)->ArgNames({"w", "h"})->Args({320, 240})->Args({1024, 512});

// A battle-like frame: a full-screen background, ~300 terrain quads, ~1,000
// sprites, some semi-transparent effects and a few fills, 1,300 primitives.
struct BattleFrame {
  OtToken ot[1024];
  std::vector<POLY_FT4> quads;
  std::vector<SPRT> sprites;
  std::vector<POLY_F4> shades;
  std::vector<TILE> tiles;
  DR_MODE mode;

  BattleFrame() {
    std::mt19937 rng(99);
    auto rnd = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<u32>(hi - lo + 1)); };
    DRAWENV env;
    SetDefDrawEnv(&env, 0, 16, 320, 240);
    PutDrawEnv(&env);
    DISPENV disp;
    SetDefDispEnv(&disp, 0, 272, 320, 240);
    PutDispEnv(&disp);
    PaintBattleTextures();
    SetDrawMode(&mode, 0, 0, GetTPage(0, 1, kPageX[0], 0), nullptr);
    auto ft4 = [&](int x, int y, int w, int h, int tp, int abr, bool semi, int skew) {
      POLY_FT4 q;
      SetPolyFT4(&q);
      SetSemiTrans(&q, semi);
      q.r0 = q.g0 = q.b0 = 128;
      q.x0 = static_cast<s16>(x + skew), q.y0 = static_cast<s16>(y);
      q.x1 = static_cast<s16>(x + w + skew), q.y1 = static_cast<s16>(y + skew / 2);
      q.x2 = static_cast<s16>(x), q.y2 = static_cast<s16>(y + h);
      q.x3 = static_cast<s16>(x + w), q.y3 = static_cast<s16>(y + h + skew / 2);
      const int u = rnd(0, 255 - std::min(w, 255)), v = rnd(0, 255 - std::min(h, 255));
      q.u0 = static_cast<u8>(u), q.v0 = static_cast<u8>(v);
      q.u1 = static_cast<u8>(u + std::min(w, 255)), q.v1 = static_cast<u8>(v);
      q.u2 = static_cast<u8>(u), q.v2 = static_cast<u8>(v + std::min(h, 255));
      q.u3 = static_cast<u8>(u + std::min(w, 255)), q.v3 = static_cast<u8>(v + std::min(h, 255));
      q.clut = GetClut(16 * rnd(0, 15), 480 + rnd(0, 31));
      q.tpage = GetTPage(tp, abr, kPageX[tp], 0);
      return q;
    };
    // Background: two quads covering 320 x 240 from the 15-bit page.
    POLY_FT4 bg0 = ft4(0, 0, 256, 240, 2, 0, false, 0), bg1 = ft4(256, 0, 64, 240, 2, 0, false, 0);
    for (POLY_FT4* q : {&bg0, &bg1}) {
      q->u0 = q->u2 = 0, q->u1 = q->u3 = static_cast<u8>(q == &bg0 ? 255 : 64);
      q->v0 = q->v1 = 0, q->v2 = q->v3 = 240;
    }
    quads.push_back(bg0);
    quads.push_back(bg1);
    for (int i = 0; i < 300; i++)  // terrain: skewed 8-bit quads
      quads.push_back(ft4(rnd(-10, 300), rnd(-10, 220), rnd(20, 40), rnd(12, 24), 1, 0, false, rnd(-8, 8)));
    for (int i = 0; i < 700; i++) {  // sprites as axis-aligned quads, 10% semi-transparent
      const bool semi = rnd(0, 9) == 0;
      POLY_FT4 q = ft4(rnd(-10, 300), rnd(-10, 220), 32, 32, 0, rnd(0, 1), semi, 0);
      const u8 u = static_cast<u8>(32 * rnd(0, 6)), v = static_cast<u8>(32 * rnd(0, 6));
      q.u0 = q.u2 = u, q.u1 = q.u3 = static_cast<u8>(u + 32), q.v0 = q.v1 = v, q.v2 = q.v3 = static_cast<u8>(v + 32);
      quads.push_back(q);
    }
    for (int i = 0; i < 280; i++) {  // free-size sprites in the draw mode's page
      SPRT s;
      SetSprt(&s);
      SetSemiTrans(&s, rnd(0, 9) == 0);
      s.r0 = s.g0 = s.b0 = static_cast<u8>(rnd(0, 3) ? 128 : rnd(64, 200));
      s.x0 = static_cast<s16>(rnd(-10, 300)), s.y0 = static_cast<s16>(rnd(-10, 220));
      s.w = s.h = 32;
      s.u0 = static_cast<u8>(32 * rnd(0, 7)), s.v0 = static_cast<u8>(32 * rnd(0, 7));
      s.clut = GetClut(16 * rnd(0, 15), 480 + rnd(0, 31));
      sprites.push_back(s);
    }
    for (int i = 0; i < 10; i++) {  // effect shades
      POLY_F4 f;
      SetPolyF4(&f);
      SetSemiTrans(&f, 1);
      f.r0 = static_cast<u8>(rnd(0, 255)), f.g0 = static_cast<u8>(rnd(0, 255)), f.b0 = static_cast<u8>(rnd(0, 255));
      const int x = rnd(0, 260), y = rnd(0, 180);
      f.x0 = static_cast<s16>(x), f.y0 = static_cast<s16>(y), f.x1 = static_cast<s16>(x + 60), f.y1 = static_cast<s16>(y);
      f.x2 = static_cast<s16>(x), f.y2 = static_cast<s16>(y + 60), f.x3 = static_cast<s16>(x + 60), f.y3 = static_cast<s16>(y + 60);
      shades.push_back(f);
    }
    for (int i = 0; i < 8; i++) {
      TILE t;
      SetTile(&t);
      t.x0 = static_cast<s16>(rnd(0, 300)), t.y0 = static_cast<s16>(rnd(0, 220));
      t.w = 16, t.h = 8, t.r0 = 0, t.g0 = 0, t.b0 = 0;
      tiles.push_back(t);
    }
  }

  // Links every primitive the way the game's drawers do: entry 0 is walked
  // first, so the draw mode and the background go there, effects near the end.
  void Link() {
    ClearOTag(ot, 1024);
    std::mt19937 rng(5);
    for (size_t i = 2; i < quads.size(); i++) AddPrim(&ot[10 + rng() % 900], &quads[i]);
    for (SPRT& s : sprites) AddPrim(&ot[10 + rng() % 900], &s);
    for (POLY_F4& f : shades) AddPrim(&ot[920 + rng() % 80], &f);
    for (TILE& t : tiles) AddPrim(&ot[1020], &t);
    AddPrim(&ot[0], &quads[1]);
    AddPrim(&ot[0], &quads[0]);
    AddPrim(&ot[0], &mode);
  }
  size_t Count() const { return quads.size() + sprites.size() + shades.size() + tiles.size() + 1; }
};

void BM_BattleFrame(benchmark::State& state) {
  static BattleFrame frame;
  for (auto _ : state) {
    frame.Link();
    DrawOTag(frame.ot);
    benchmark::ClobberMemory();
  }
  state.counters["prims"] = static_cast<double>(frame.Count());
  state.counters["per_frame"] =
      benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
