// The software rasteriser: quads drawn as two triangles by the scan-line
// rasteriser (KS_ACCURATE on, the default) or the bounding-box rasteriser
// (KS_ACCURATE=0), and filled rectangles, into a RasterTarget (gVram or the
// high-resolution memory). Every function is safe to run on several threads
// at once for disjoint row bands.
#pragma once

#include <cmath>

#include "base/edition.h"
#include "host/gpu/gpu_types.h"

namespace KS_EDITION_NS {

// Draws the triangles (v0, v1, v2) and (v1, v2, v3).
void PC_DrawPolygon(const RasterTarget* target, const RasterVertex* v0, const RasterVertex* v1,
                    const RasterVertex* v2, const RasterVertex* v3, s32 r, s32 g, s32 b, s32 textured, s32 tpage,
                    s32 clut, s32 semi, s32 abr);
// Fills a rectangle with a flat colour, without blending or dithering.
void PC_DrawFillRect(const RasterTarget* target, s32 x, s32 y, s32 w, s32 h, s32 r, s32 g, s32 b);

void PC_DrawTriangle(const RasterTarget* target, const RasterVertex* p0, const RasterVertex* p1,
                     const RasterVertex* p2, s32 r, s32 g, s32 b, s32 textured, s32 tpage, s32 clut, s32 semi,
                     s32 abr, s32 flat2d);
void PC_DrawTriangleScan(const RasterTarget* target, const RasterVertex* p0, const RasterVertex* p1,
                         const RasterVertex* p2, s32 r, s32 g, s32 b, s32 textured, s32 tpage, s32 clut, s32 semi,
                         s32 abr, s32 flat2d);

// std::lround (halves away from zero) without the library call for the
// values vertices hold; others take the library's path. Corners are rounded
// with it before anything is drawn.
inline s64 PC_RoundHalfAway(double v) {
  if (!(v > -2147483648.0 && v < 2147483648.0)) return std::lround(v);
  const s64 t = static_cast<s64>(v);  // truncated; exact in this range
  const double f = v - static_cast<double>(t);
  return t + (f >= 0.5 ? 1 : (f <= -0.5 ? -1 : 0));
}

// The console's 4 x 4 dither offsets, indexed [y & 3][x & 3] in target pixels.
inline constexpr s8 DitherMatrix[4][4] = {{-4, 0, -3, 1}, {2, -2, 3, -1}, {-3, 1, -4, 0}, {3, -1, 2, -2}};

struct RasterSpanState;
// A span loop specialised for one kind of triangle: draws columns x0..x1-1 of
// the target row `row` (row y), u and v being the 8.24 texture values at x0.
using SpanKernel = void (*)(const RasterSpanState* st, u16* row, s32 x0, s32 x1, s32 y, u32 u, u32 v);

// One span of a batch: target row y, columns [x0, x1) inside the drawing
// area and the target's memory, texture values at x0.
struct SpanRow {
  s32 y, x0, x1;
  u32 u, v;
};
// The same loop over `count` spans of one triangle, set up once. The spans
// never read texels or palette entries that the batch writes (the caller
// makes sure), so a batch may hold them in registers.
using SpanBatch = void (*)(const RasterSpanState* st, const SpanRow* rows, s32 count);
struct SpanLoops {
  SpanKernel span;
  SpanBatch batch;
};

// Per-triangle state handed from the set-up to the edge walker and span drawer.
struct RasterSpanState {
  s32 r, g, b, textured, tpage, clut, semi, abr;
  s32 clipLeft, clipRight, clipTop, clipBottom;  // inclusive, in target pixels
  s32 dudx, dvdx, dudy, dvdy;                    // 8.24 steps per target pixel
  const RasterTarget* target;
  // HD replacement for this triangle (hdPixels null: none).
  const u16* hdPixels;
  s32 hdWidth, hdHeight, pageX, pageY, texelsPerHalfword, regionX, regionY, regionW, regionH;
  s64 hdScaleX, hdScaleY;  // 16.16
  // Filled by PC_PrepareSpan: the target memory and the span loops to use;
  // `scalar` is the per-pixel loop that a vector loop hands short spans to.
  u16* mem;
  s32 pitch, memWidth, memHeight;
  SpanKernel kernel;
  SpanKernel scalar;
  SpanBatch batch;
  // Above 1: a screen-aligned sprite on a scaled target, set up and walked in
  // native pixels (clip, memWidth and memHeight native too); the span loops
  // draw each native pixel, shaded and dithered as at native scale, as a
  // block of `replicate` x `replicate` target pixels.
  s32 replicate;
};

// One half of a triangle, walked away from the core vertex.
struct TriangleHalf {
  s32 firstRow, endRow;
  s64 edgeX[2];     // 32.32; 0 the left edge, 1 the right edge
  s64 edgeStep[2];  // added per row
  s32 upward;       // walk from firstRow - 1 up to endRow
};

// Completes a span state whose other fields are set: target memory and kernel.
void PC_PrepareSpan(RasterSpanState* st);
void PC_WalkEdges(const RasterSpanState* st, TriangleHalf* half, u32 uOrigin, u32 vOrigin);
void PC_DrawSpan(const RasterSpanState* st, s32 y, s32 xStart, s32 xEnd, u32 uRow, u32 vRow);

// A triangle of the scan-line rasteriser, set up and ready to walk: its span
// state (kernel chosen), its two halves and the 8.24 texture values at
// target pixel (0, 0).
struct TriangleSetup {
  RasterSpanState st;
  TriangleHalf half[2];
  u32 uOrigin, vOrigin;
};
// Sets up a triangle as PC_DrawTriangleScan draws it; false when it draws
// nothing (no height or no area).
bool PC_SetUpTriangle(const RasterTarget* target, const RasterVertex* p0, const RasterVertex* p1,
                      const RasterVertex* p2, s32 r, s32 g, s32 b, s32 textured, s32 tpage, s32 clut, s32 semi,
                      s32 abr, s32 flat2d, TriangleSetup* out);
// Draws the triangles (p0, p1, p2) and (p1, p2, p3) of a quad with the
// scan-line rasteriser, row by row, both triangles' spans of a row together
// (one span where they meet with the same texture values): the pixels of
// drawing the first triangle, then the second.
void PC_DrawQuadScan(const RasterTarget* target, const RasterVertex* p0, const RasterVertex* p1,
                     const RasterVertex* p2, const RasterVertex* p3, s32 r, s32 g, s32 b, s32 textured, s32 tpage,
                     s32 clut, s32 semi, s32 abr, s32 flat2d);
// The one interface through which DrawOTag hands decoded primitives to the
// native rasteriser. It points at PC_DrawPolygon and PC_DrawFillRect; tests
// may point it at a recorder.
struct RasterSink {
  void (*polygon)(const RasterTarget*, const RasterVertex*, const RasterVertex*, const RasterVertex*,
                  const RasterVertex*, s32 r, s32 g, s32 b, s32 textured, s32 tpage, s32 clut, s32 semi, s32 abr);
  void (*fillRect)(const RasterTarget*, s32 x, s32 y, s32 w, s32 h, s32 r, s32 g, s32 b);
};
extern RasterSink gRasterSink;

}  // namespace KS_EDITION_NS
