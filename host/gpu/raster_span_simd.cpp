// The vector span loops for each instruction level, and the choice of level.
// The loops are compiled with per-function target attributes, not per-file
// flags, so nothing else in the program is built for a newer processor.
#include "host/gpu/raster_span_simd.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/gpu/pixel.h"
#include "host/gpu/raster_pixel.h"
#include "host/platform/switches.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KS_RASTER_X86 1
#else
#define KS_RASTER_X86 0
#endif

namespace KS_EDITION_NS {

namespace {

std::atomic<s32> gSimdLevel{-1};

#if KS_RASTER_X86
// True when columns x0..x1-1 of row y of video memory lie in the block of
// `rows` rows from rowStart and `width` halfwords from colStart, where a
// line passing column 1023 continues on the next row.
inline bool InBlock(s32 y, s32 x0, s32 x1, s32 rowStart, s32 colStart, s32 width, s32 rows) {
  const s32 dy = (y - rowStart) & 511;
  if (dy < rows && x0 < colStart + width && x1 > colStart) return true;
  const s32 over = colStart + width - kVramWidth;
  return over > 0 && dy >= 1 && dy <= rows && x0 < over;
}

// True when a span writes pixels of video memory that its texels or palette
// may come from: it must then take them one pixel at a time, after the
// pixels before them were written.
inline bool ReadsOwnPixels(const RasterSpanState* st, s32 y, s32 x0, s32 x1) {
  if (st->mem != gVram) return false;
  const s32 mode = (st->tpage >> 7) & 3;
  const s32 width = mode == 0 ? 64 : (mode == 1 ? 128 : 256);
  if (InBlock(y, x0, x1, (st->tpage & 0x10) * 16, (st->tpage & 0xF) * 64, width, 256)) return true;
  return mode < 2 && InBlock(y, x0, x1, (st->clut >> 6) & 0x1FF, (st->clut & 0x3F) * 16, mode == 0 ? 16 : 256, 1);
}

namespace sse41 {
#define KS_SIMD_TARGET __attribute__((target("sse4.1")))
#define KS_SIMD_WIDE 0
#include "host/gpu/raster_span_simd.inc"
#undef KS_SIMD_TARGET
#undef KS_SIMD_WIDE
}  // namespace sse41

namespace avx2 {
#define KS_SIMD_TARGET __attribute__((target("avx2")))
#define KS_SIMD_WIDE 1
#include "host/gpu/raster_span_simd.inc"
#undef KS_SIMD_TARGET
#undef KS_SIMD_WIDE
}  // namespace avx2
#endif

const char* LevelName(s32 level) {
  static const char* const names[] = {"portable", "sse4.1", "avx2"};
  return names[level];
}

}  // namespace

s32 PC_RasterSimdBest() {
#if KS_RASTER_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return kRasterSimdAvx2;
  if (__builtin_cpu_supports("sse4.1")) return kRasterSimdSse41;
#endif
  return kRasterSimdPortable;
}

s32 PC_RasterSimdFromSetting(const char* v) {
  const s32 best = PC_RasterSimdBest();
  // Unset or empty: the best, and nothing said.
  if (!v || !*v) return best;
  s32 level = best;
  if (!std::strcmp(v, "0") || !std::strcmp(v, "portable") || !std::strcmp(v, "off")) {
    level = kRasterSimdPortable;
  } else if (!std::strcmp(v, "sse4.1") || !std::strcmp(v, "sse41")) {
    level = kRasterSimdSse41 < best ? kRasterSimdSse41 : best;
  } else if (std::strcmp(v, "avx2") != 0) {
    fprintf(stderr, "[raster] KS_RASTER_SIMD=%s not known (portable, sse4.1, avx2); using %s\n", v, LevelName(best));
  }
  // Only a chosen level is reported; the automatic choice stays quiet.
  fprintf(stderr, "[raster] span loops: %s (KS_RASTER_SIMD)\n", LevelName(level));
  return level;
}

s32 PC_RasterSimdLevel() {
  s32 level = gSimdLevel.load(std::memory_order_relaxed);
  if (level >= 0) return level;
  level = PC_RasterSimdFromSetting(ks::EnvValue("KS_RASTER_SIMD"));
  gSimdLevel.store(level, std::memory_order_relaxed);
  return level;
}

s32 PC_SetRasterSimdLevel(s32 level) {
  const s32 best = PC_RasterSimdBest();
  level = level < 0 ? 0 : (level > best ? best : level);
  gSimdLevel.store(level, std::memory_order_relaxed);
  return level;
}

const SpanLoops* PC_SimdTexturedLoops(s32 level, int mode, bool window, int shade, int blend) {
#if KS_RASTER_X86
  if (level >= kRasterSimdAvx2) return &avx2::kTextured[mode][window][shade][blend + 1];
  if (level == kRasterSimdSse41) return &sse41::kTextured[mode][window][shade][blend + 1];
#else
  (void)level, (void)mode, (void)window, (void)shade, (void)blend;
#endif
  return nullptr;
}

const SpanLoops* PC_SimdFlatLoops(s32 level, bool dither, int blend) {
#if KS_RASTER_X86
  const SpanLoops* loops = nullptr;
  if (level >= kRasterSimdAvx2) loops = &avx2::kFlat[dither][blend + 1];
  if (level == kRasterSimdSse41) loops = &sse41::kFlat[dither][blend + 1];
  return loops && loops->span ? loops : nullptr;
#else
  (void)level, (void)dither, (void)blend;
  return nullptr;
#endif
}

}  // namespace KS_EDITION_NS
