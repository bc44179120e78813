// Span loops that handle several pixels per step with the processor's vector
// instructions. They produce exactly the pixels of the loops in
// raster_span.cpp, which stay the definition; the level in use is chosen once
// (the best the processor has, or KS_RASTER_SIMD) and may be forced by tests.
#pragma once

#include "base/edition.h"
#include "host/gpu/raster.h"

namespace KS_EDITION_NS {

enum : s32 {
  kRasterSimdPortable = 0,  // the per-pixel loops only
  kRasterSimdSse41 = 1,     // 4 pixels per step
  kRasterSimdAvx2 = 2,      // 8 pixels per step, texel gathers
};

// The best level this processor runs.
s32 PC_RasterSimdBest();
// The level in use: KS_RASTER_SIMD ("0"/"portable", "sse4.1", "avx2"; held
// to the best; reported on standard error) or the best, read on the first
// call.
s32 PC_RasterSimdLevel();
// The level a KS_RASTER_SIMD value asks for, with its lines; unset or empty:
// the best, silently.
s32 PC_RasterSimdFromSetting(const char* value);
// Forces a level (held to 0..best); returns the level now in use.
s32 PC_SetRasterSimdLevel(s32 level);

// The vector loops for a kind of span at a level, or null where the
// per-pixel loops are used. mode 0..2 (4-bit, 8-bit, 15-bit), shade 0 none,
// 1 modulate, 2 modulate with dither; blend -1 none, else the mode 0..3.
const SpanLoops* PC_SimdTexturedLoops(s32 level, int mode, bool window, int shade, int blend);
const SpanLoops* PC_SimdFlatLoops(s32 level, bool dither, int blend);

}  // namespace KS_EDITION_NS
