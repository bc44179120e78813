// Triangle set-up and edge walking for both rasterisers, quads, filled
// rectangles, and the HD-replacement hook of the scan-line rasteriser.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "host/gpu/hd_pack.h"
#include "host/gpu/hd_upload.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/pixel.h"
#include "host/gpu/raster.h"
#include "host/gpu/raster_pixel.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

namespace {

// Once this many different tpage/palette pairs have been printed, pairs not yet seen print nothing
// for the rest of the process.
constexpr int kHdTraceMaxKeys = 512;

// tpage/palette pairs whose "[HDtrace]" line was printed; shared by all drawing threads.
struct HdTraceKeys {
  std::mutex lock;
  // Each key holds the tpage in the upper 16 bits and the palette in the lower 16, as built in
  // HdTrace.
  u32 keys[kHdTraceMaxKeys];
  int count = 0;
} gHdTraceKeys;

// The switch is read on the first call only; a later change to the environment is not seen.
bool HdTraceOn() {
  static const bool on = ks::EnvValue("KS_HD_TRACE") != nullptr;  // thread-safe once-only read
  return on;
}

void HdTrace(s32 tpage, s32 clut, s32 flat2d, s32 semi, s32 abr, const s32 box[4], const HdRegion* region) {
  const u32 key = (static_cast<u32>(tpage) << 16) | (static_cast<u32>(clut) & 0xFFFF);
  std::lock_guard<std::mutex> hold(gHdTraceKeys.lock);
  // The search and the append both happen under the lock, so two threads tracing the same pair
  // cannot both print it. A key already present, or a full table, prints nothing.
  if (std::find(gHdTraceKeys.keys, gHdTraceKeys.keys + gHdTraceKeys.count, key) !=
          gHdTraceKeys.keys + gHdTraceKeys.count ||
      gHdTraceKeys.count >= kHdTraceMaxKeys) {
    return;
  }
  gHdTraceKeys.keys[gHdTraceKeys.count++] = key;
  fprintf(stderr,
          "[HDtrace] tpage=%d clut=%d flat2d=%d semiTrans=%d abr=%d uv=[%d..%d,%d..%d] -> region(%d,%d,%d,%d) "
          "%016llx\n",
          tpage, clut, flat2d, semi, abr, box[0], box[1], box[2], box[3], region->x, region->y, region->w, region->h,
          static_cast<unsigned long long>(region->hash));
}

// Looks up the HD image that stands for this triangle's texels (scan-line
// rasteriser, textured triangles); leaves st->hdPixels null when there is none.
void FindHdReplacement(RasterSpanState* st, const s32 U[3], const s32 V[3], s32 flat2d) {
  // With no regions there is nothing to dump or replace, so the UV box is not worked out.
  if (PC_HdRegionCount() == 0) return;
  // The box is {uMin, uMax, vMin, vMax} over the three rounded texture coordinates; U = {10, 40,
  // 25} gives columns 10..40.
  const s32 box[4] = {std::min({U[0], U[1], U[2]}), std::max({U[0], U[1], U[2]}), std::min({V[0], V[1], V[2]}),
                      std::max({V[0], V[1], V[2]})};
  // Dumping happens before the target check below, so textured triangles drawn into native targets
  // are dumped too.
  if (PC_HdDumpDir()) PC_HdDumpTextured(st->tpage, st->clut, box[0], box[1], box[2], box[3]);
  if (!st->target->hires || PC_HdReplacementCount() == 0 || PC_HdAnySource() == 0) return;
  const HdRegion* region = PC_HdRegionLookup(st->tpage, box[0], box[1], box[2], box[3]);
  if (!region) return;
  // Acquire: the loader thread stores the size before it publishes the pixels.
  const u16* pixels = region->hdPixels.load(std::memory_order_acquire);
  // Each size is later a divisor or a scale, so a region with any size of zero or less is skipped.
  if (!pixels || region->hdWidth <= 0 || region->hdHeight <= 0 || region->w <= 0 || region->h <= 0) return;
  s32 mode;
  PC_DecodeTPage(st->tpage, &st->pageX, &st->pageY, &mode);
  // How many texels one halfword of the page holds: four in 4-bit mode, two in 8-bit mode, one
  // otherwise.
  st->texelsPerHalfword = mode == 0 ? 4 : (mode == 1 ? 2 : 1);
  st->hdPixels = pixels;
  st->hdWidth = region->hdWidth;
  st->hdHeight = region->hdHeight;
  st->regionX = region->x;
  st->regionY = region->y;
  st->regionW = region->w;
  st->regionH = region->h;
  // 16.16 HD pixels per texel column: the region width in halfwords times texels per halfword is
  // its width in texels. A 64-halfword 4-bit region is 256 texels; with hdWidth 1024 this gives
  // (1024 << 16) / 256 = 4.0.
  st->hdScaleX = (static_cast<s64>(st->hdWidth) << 16) / (static_cast<s64>(st->regionW) * st->texelsPerHalfword);
  // Rows need no halfword factor: one region row is one texel row.
  st->hdScaleY = (static_cast<s64>(st->hdHeight) << 16) / st->regionH;
  if (HdTraceOn()) HdTrace(st->tpage, st->clut, flat2d, st->semi, st->abr, box, region);
}

// 32.32 edge step, the exact quotient rounded away from zero.
s64 EdgeStep(s64 dx, s64 dy) {
  // Integer division truncates toward zero, so adding dy - 1 in the sign of dx rounds away from
  // zero; callers pass dy > 0. For dx = 1 and dy = 3, (2^32 + 2) / 3 = 1431655766, where the exact
  // value is 1431655765.33.
  const s64 k = dx > 0 ? dy - 1 : (dx < 0 ? -(dy - 1) : 0);
  return ((dx << 32) + k) / dy;
}

// An edge starting at column x starts just below x + 1.
s64 EdgeStart(s64 x) { return (x << 32) + 0xFFFFF800LL; }

// ((a * 4096) / D) << 12 on the 32-bit result.
s32 TextureStep(s64 a, s64 d) {
  // Multiplying by 4096 and then shifting left 12 gives 8.24 fixed point with the low 12 bits
  // zero. The shift is done on 32 bits, so high bits wrap away; a = 1, D = 2 gives 0x800000, half
  // a texel.
  return static_cast<s32>(static_cast<u32>(static_cast<s32>((a * 4096) / d)) << 12);
}

// A native target draws at scale 1, whatever its scale field holds.
s32 TargetScale(const RasterTarget* t) { return t->hires ? t->scale : 1; }

void DrawTriangleBox(const RasterTarget* target, const RasterVertex* p0, const RasterVertex* p1,
                     const RasterVertex* p2, s32 r, s32 g, s32 b, s32 textured, s32 tpage, s32 clut, s32 semi,
                     s32 abr) {
  const s32 s = TargetScale(target);
  const RasterVertex* p[3] = {p0, p1, p2};
  double X[3], Y[3];
  for (int i = 0; i < 3; i++) {
    X[i] = p[i]->x * s + static_cast<double>(target->offsetX) * s;
    Y[i] = p[i]->y * s + static_cast<double>(target->offsetY) * s;
  }
  // A is twice the signed area. Each weight below is divided by it, so weights are non-negative
  // inside the triangle in either winding; A of zero means a degenerate triangle, which draws
  // nothing.
  const double A = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  if (A == 0) return;
  // The row and column ranges are half-open, [lo, hi), in scaled pixels. They are cut to the
  // drawing area, which is scaled the same way.
  const double rowLo = std::max(std::floor(std::min({Y[0], Y[1], Y[2]})), static_cast<double>(target->clipY) * s);
  const double rowHi =
      std::min(std::ceil(std::max({Y[0], Y[1], Y[2]})), static_cast<double>(target->clipY + target->clipH) * s);
  const double colLo = std::max(std::floor(std::min({X[0], X[1], X[2]})), static_cast<double>(target->clipX) * s);
  const double colHi =
      std::min(std::ceil(std::max({X[0], X[1], X[2]})), static_cast<double>(target->clipX + target->clipW) * s);
  if (rowLo >= rowHi || colLo >= colHi) return;
  const u16 flat = PixelFromRgb8(r, g, b);
  for (s32 y = static_cast<s32>(rowLo); y < static_cast<s32>(rowHi); y++) {
    for (s32 x = static_cast<s32>(colLo); x < static_cast<s32>(colHi); x++) {
      // Coverage and texture are both sampled at the pixel centre. Pixels exactly on a shared edge
      // get a weight of 0 and are drawn by both triangles.
      const double px = x + 0.5, py = y + 0.5;
      const double w0 = ((X[1] - px) * (Y[2] - py) - (Y[1] - py) * (X[2] - px)) / A;
      if (w0 < 0) continue;
      const double w1 = ((X[2] - px) * (Y[0] - py) - (X[0] - px) * (Y[2] - py)) / A;
      if (w1 < 0) continue;
      const double w2 = 1 - w0 - w1;
      if (w2 < 0) continue;
      if (!textured) {
        PC_PlotPixel(target, x, y, flat, abr, semi, 0);
        continue;
      }
      // The interpolated coordinates are truncated toward zero, not rounded.
      const s32 tu = static_cast<s32>(w0 * p0->u + w1 * p1->u + w2 * p2->u);
      const s32 tv = static_cast<s32>(w0 * p0->v + w1 * p1->v + w2 * p2->v);
      const u16 texel = PC_FetchTexel(target->windowMaskX, target->windowMaskY, target->windowOffsetX,
                                      target->windowOffsetY, tpage, clut, tu, tv);
      // A stored texel of 0 is transparent: the pixel is skipped.
      if (texel == 0) continue;
      // Each 5-bit channel becomes 8-bit, then is multiplied by the vertex colour and shifted
      // right by 7, so a vertex value of 128 keeps the texel's colour: 16 << 3 = 128, and 128 *
      // 128 >> 7 = 128.
      const u16 colour = PixelFromRgb8((static_cast<s32>(PixelRed(texel) << 3) * r) >> 7,
                                       (static_cast<s32>(PixelGreen(texel) << 3) * g) >> 7,
                                       (static_cast<s32>(PixelBlue(texel) << 3) * b) >> 7);
      // Blending happens only where the texel has the kPixelMask bit set. Textured pixels pass
      // keepMask 1; flat ones pass 0.
      PC_PlotPixel(target, x, y, colour, abr, semi && (texel & kPixelMask), 1);
    }
  }
}

// Exactly two distinct values among four, each rounded half away from zero.
bool TwoDistinct(double a, double b, double c, double d) {
  // Four corners with exactly two different x values and two different y values form an
  // axis-aligned rectangle. {3,3,7,7} returns true, {3,3,3,3} returns false because other stays
  // v[0], and {1,2,3,3} returns false.
  const s64 v[4] = {PC_RoundHalfAway(a), PC_RoundHalfAway(b), PC_RoundHalfAway(c), PC_RoundHalfAway(d)};
  s64 other = v[0];
  for (s64 x : v) {
    if (x != v[0]) {
      if (other != v[0] && x != other) return false;
      other = x;
    }
  }
  return other != v[0];
}

}  // namespace

// Row y's texture values are the origin plus dudy * y, in wrapping 32-bit arithmetic, so halves
// can be walked in any order.
void PC_WalkEdges(const RasterSpanState* st, TriangleHalf* half, u32 uOrigin, u32 vOrigin) {
  const u32 dudy = static_cast<u32>(st->dudy), dvdy = static_cast<u32>(st->dvdy);
  if (!half->upward) {
    s32 y = half->firstRow;
    // Rows above the clip are skipped with one multiply per edge rather than one step per row.
    if (y < st->clipTop && half->endRow > y) {
      // Rows above the drawing area draw nothing; advance the edges past them.
      const s32 skip = std::min(st->clipTop, half->endRow) - y;
      for (int e = 0; e < 2; e++) half->edgeX[e] += half->edgeStep[e] * skip;
      y += skip;
    }
    for (; y < half->endRow; y++) {
      // A downward walk only moves lower, so once it is below the clip, no later row can draw.
      if (y > st->clipBottom) return;
      PC_DrawSpan(st, y, static_cast<s32>(half->edgeX[0] >> 32), static_cast<s32>(half->edgeX[1] >> 32),
                  uOrigin + dudy * static_cast<u32>(y), vOrigin + dvdy * static_cast<u32>(y));
      half->edgeX[0] += half->edgeStep[0];
      half->edgeX[1] += half->edgeStep[1];
    }
  } else {
    // The stored edges belong to firstRow, so an upward walk steps back before drawing: row y gets
    // the edge positions for row y. Once a row is above clipTop, every later row is too.
    for (s32 y = half->firstRow - 1; y >= half->endRow; y--) {
      half->edgeX[0] -= half->edgeStep[0];
      half->edgeX[1] -= half->edgeStep[1];
      if (y < st->clipTop) return;
      if (y <= st->clipBottom) {
        PC_DrawSpan(st, y, static_cast<s32>(half->edgeX[0] >> 32), static_cast<s32>(half->edgeX[1] >> 32),
                    uOrigin + dudy * static_cast<u32>(y), vOrigin + dvdy * static_cast<u32>(y));
      }
    }
  }
}

bool PC_SetUpTriangle(const RasterTarget* target, const RasterVertex* p0, const RasterVertex* p1,
                      const RasterVertex* p2, s32 r, s32 g, s32 b, s32 textured, s32 tpage, s32 clut, s32 semi,
                      s32 abr, s32 flat2d, TriangleSetup* out) {
  const RasterVertex* p[3] = {p0, p1, p2};
  s64 X[3], Y[3];
  s32 U[3], V[3];
  for (int i = 0; i < 3; i++) {
    U[i] = static_cast<s32>(PC_RoundHalfAway(p[i]->u));
    V[i] = static_cast<s32>(PC_RoundHalfAway(p[i]->v));
  }

  // Field by field: clearing the whole state costs more than the rest of a
  // small triangle's set-up. The HD fields count only with hdPixels set.
  RasterSpanState& st = out->st;
  st.dudx = st.dvdx = st.dudy = st.dvdy = 0;
  // Cleared before FindHdReplacement, which sets it only when an HD image is found.
  st.hdPixels = nullptr;
  st.r = r, st.g = g, st.b = b, st.textured = textured, st.tpage = tpage, st.clut = clut, st.semi = semi;
  st.abr = abr;
  st.target = target;
  if (textured) FindHdReplacement(&st, U, V, flat2d);
  // A screen-aligned sprite without an HD picture shows at every scale the
  // pixels of native scale, each grown to a block: sampled at the scaled
  // pixels, a sprite the game stretches (the loading word, four screen rows
  // to a texel row) would lose or gain texel rows and columns, and a mirrored
  // one would start a texel early. It is set up and walked in native pixels.
  const s32 scale = TargetScale(target);
  // For example, scale 4 with a flat textured sprite and no HD image gives replicate 4 and s 1, so
  // set-up and clip stay in native pixels.
  st.replicate = scale > 1 && flat2d && textured && !st.hdPixels ? scale : 1;
  const s32 s = st.replicate > 1 ? 1 : scale;
  for (int i = 0; i < 3; i++) {
    X[i] = (PC_RoundHalfAway(p[i]->x) + target->offsetX) * static_cast<s64>(s);
    Y[i] = (PC_RoundHalfAway(p[i]->y) + target->offsetY) * static_cast<s64>(s);
  }
  st.clipLeft = target->clipX * s;
  // The right and bottom clip limits are inclusive, hence the -1.
  st.clipRight = (target->clipX + target->clipW) * s - 1;
  st.clipTop = target->clipY * s;
  st.clipBottom = (target->clipY + target->clipH) * s - 1;
  if (s > 1) {
    for (int i = 0; i < 3; i++) {
      if (U[i] == 256) U[i] = 255;
      if (V[i] == 256) V[i] = 255;
    }
  }

  // The core vertex, from the unsorted columns; it follows its vertex through the sort.
  int c = (X[1] <= X[0]) ? (X[2] <= X[1] ? 2 : 1) : (X[2] < X[0] ? 2 : 0);
  // Three compare-swaps sort the vertices by row. c is remapped at each swap so it still names the
  // same vertex.
  auto swapIf = [&](int i, int j) {
    if (Y[j] < Y[i]) {
      std::swap(X[i], X[j]), std::swap(Y[i], Y[j]), std::swap(U[i], U[j]), std::swap(V[i], V[j]);
      c = c == i ? j : (c == j ? i : c);
    }
  };
  swapIf(1, 2);
  swapIf(0, 1);
  swapIf(1, 2);
  // A triangle of zero height draws nothing and leaves the spans unprepared.
  if (Y[0] == Y[2]) return false;

  // s02 is the long edge from the top vertex to the bottom one. A flat half gets step 0, which
  // avoids dividing by a zero height.
  const s64 s02 = EdgeStep(X[2] - X[0], Y[2] - Y[0]);
  const s64 s01 = Y[1] == Y[0] ? 0 : EdgeStep(X[1] - X[0], Y[1] - Y[0]);
  const s64 s12 = Y[2] == Y[1] ? 0 : EdgeStep(X[2] - X[1], Y[2] - Y[1]);
  // right selects the edge slot (0 left, 1 right) that the short edges take. It is 1 when the
  // short edge leans further right than the long one, or, for a flat top, when vertex 1 lies right
  // of vertex 0.
  const int right = (Y[1] == Y[0]) ? (X[1] > X[0]) : (s01 > s02);
  // D is twice the signed area in integers: zero means the vertices are collinear, and it is the
  // divisor of every texture gradient.
  const s64 D = (X[1] - X[0]) * (Y[2] - Y[1]) - (X[2] - X[1]) * (Y[1] - Y[0]);
  if (D == 0) return false;

  TriangleHalf* half = out->half;
  // Each half is walked away from the core vertex's row. If c is 0, both halves go down from row
  // Y0. If c is 1, half[1] goes up from Y1 and half[0] goes down from Y1. If c is 2, half[0] goes
  // up from Y2 to Y1, then half[1] goes up from Y1 to Y0.
  const int vo = c != 0 ? 1 : 0, vp = c == 2 ? 3 : 0;
  TriangleHalf& a = half[vo];
  a.firstRow = static_cast<s32>(Y[vo]);
  a.endRow = static_cast<s32>(Y[vo ^ 1]);
  a.edgeX[right] = EdgeStart(X[vo]);
  a.edgeStep[right] = s01;
  a.edgeX[1 - right] = EdgeStart(X[0]) + (Y[vo] - Y[0]) * s02;
  a.edgeStep[1 - right] = s02;
  a.upward = vo;
  TriangleHalf& h = half[vo ^ 1];
  h.firstRow = static_cast<s32>(Y[vp ^ 1]);
  h.endRow = static_cast<s32>(Y[vp ^ 2]);
  h.edgeX[right] = EdgeStart(X[vp ^ 1]);
  h.edgeStep[right] = s12;
  h.edgeX[1 - right] = EdgeStart(X[0]) + (Y[vp ^ 1] - Y[0]) * s02;
  h.edgeStep[1 - right] = s02;
  h.upward = vp != 0;

  u32 uOrigin = 0, vOrigin = 0;
  if (textured) {
    // The gradients come from Cramer's rule over the sorted vertices, each as an 8.24 value per
    // pixel.
    st.dudx = TextureStep((U[1] - U[0]) * (Y[2] - Y[1]) - (U[2] - U[1]) * (Y[1] - Y[0]), D);
    st.dudy = TextureStep((X[1] - X[0]) * (U[2] - U[1]) - (X[2] - X[1]) * (U[1] - U[0]), D);
    st.dvdx = TextureStep((V[1] - V[0]) * (Y[2] - Y[1]) - (V[2] - V[1]) * (Y[1] - Y[0]), D);
    st.dvdy = TextureStep((X[1] - X[0]) * (V[2] - V[1]) - (X[2] - X[1]) * (V[1] - V[0]), D);
    // 8.24 texture values at target pixel (0, 0), in wrapping 32-bit arithmetic.
    uOrigin = (static_cast<u32>(U[c]) << 24) + 0x800000u - static_cast<u32>(st.dudx) * static_cast<u32>(X[c]) -
              static_cast<u32>(st.dudy) * static_cast<u32>(Y[c]);
    vOrigin = (static_cast<u32>(V[c]) << 24) + 0x800000u - static_cast<u32>(st.dvdx) * static_cast<u32>(X[c]) -
              static_cast<u32>(st.dvdy) * static_cast<u32>(Y[c]);
    // At a scaled target, half a pixel's step along both axes is added. With dudx = 0x400000 (a
    // quarter texel per pixel) and dudy = 0, that adds 0x200000. A screen-aligned sprite also
    // takes back the half texel added above.
    if (s > 1) {
      const u32 flatShift = flat2d ? 0x800000u : 0;
      uOrigin += static_cast<u32>(static_cast<s32>(static_cast<u32>(st.dudx) + static_cast<u32>(st.dudy)) / 2) - flatShift;
      vOrigin += static_cast<u32>(static_cast<s32>(static_cast<u32>(st.dvdx) + static_cast<u32>(st.dvdy)) / 2) - flatShift;
    }
  }
  out->uOrigin = uOrigin;
  out->vOrigin = vOrigin;
  // Called last, after every field it may read has been set.
  PC_PrepareSpan(&st);
  return true;
}

void PC_DrawTriangleScan(const RasterTarget* target, const RasterVertex* p0, const RasterVertex* p1,
                         const RasterVertex* p2, s32 r, s32 g, s32 b, s32 textured, s32 tpage, s32 clut, s32 semi,
                         s32 abr, s32 flat2d) {
  TriangleSetup t;
  if (!PC_SetUpTriangle(target, p0, p1, p2, r, g, b, textured, tpage, clut, semi, abr, flat2d, &t)) return;
  // The halves are walked in slot order, which follows the walk order chosen during set-up.
  PC_WalkEdges(&t.st, &t.half[0], t.uOrigin, t.vOrigin);
  PC_WalkEdges(&t.st, &t.half[1], t.uOrigin, t.vOrigin);
}

void PC_DrawTriangle(const RasterTarget* target, const RasterVertex* p0, const RasterVertex* p1,
                     const RasterVertex* p2, s32 r, s32 g, s32 b, s32 textured, s32 tpage, s32 clut, s32 semi,
                     s32 abr, s32 flat2d) {
  // PC_RasterAccurate caches its first reading, so every triangle of a run takes the same path.
  if (PC_RasterAccurate()) {
    PC_DrawTriangleScan(target, p0, p1, p2, r, g, b, textured, tpage, clut, semi, abr, flat2d);
  } else {
    DrawTriangleBox(target, p0, p1, p2, r, g, b, textured, tpage, clut, semi, abr);
  }
}

void PC_DrawPolygon(const RasterTarget* target, const RasterVertex* v0, const RasterVertex* v1,
                    const RasterVertex* v2, const RasterVertex* v3, s32 r, s32 g, s32 b, s32 textured, s32 tpage,
                    s32 clut, s32 semi, s32 abr) {
  // flat2d is 1 only for an axis-aligned rectangle. It is worked out from the unrounded positions,
  // rounded inside TwoDistinct.
  const s32 flat2d =
      TwoDistinct(v0->x, v1->x, v2->x, v3->x) && TwoDistinct(v0->y, v1->y, v2->y, v3->y) ? 1 : 0;
  // Copies: the caller's vertices are never changed.
  const RasterVertex p0 = *v0, p1 = *v1, p2 = *v2, p3 = *v3;
  if (PC_RasterAccurate()) {
    PC_DrawQuadScan(target, &p0, &p1, &p2, &p3, r, g, b, textured, tpage, clut, semi, abr, flat2d);
    return;
  }
  // The quad is split into corners (0, 1, 2) and (1, 2, 3). Pixels on the shared edge are written
  // by the first triangle, then again by the second.
  DrawTriangleBox(target, &p0, &p1, &p2, r, g, b, textured, tpage, clut, semi, abr);
  DrawTriangleBox(target, &p1, &p2, &p3, r, g, b, textured, tpage, clut, semi, abr);
}

void PC_DrawFillRect(const RasterTarget* target, s32 x, s32 y, s32 w, s32 h, s32 r, s32 g, s32 b) {
  const s32 s = TargetScale(target);
  // At a high-resolution target, the rectangle, offsets and clip are all in scaled pixels.
  if (target->hires) x *= s, y *= s, w *= s, h *= s;
  s32 pitch, width, height;
  u16* mem = PC_TargetMemory(target, &pitch, &width, &height);
  if (!mem) return;
  const s32 ox = target->offsetX * s, oy = target->offsetY * s;
  // Rows are limited by the clip, the rectangle and the memory at once. An empty row range simply
  // leaves the loop unrun.
  const s32 row0 = std::max({target->clipY * s, oy + y, 0});
  const s32 row1 = std::min({(target->clipY + target->clipH) * s, oy + y + h, height});
  const s32 col0 = std::max({target->clipX * s, ox + x, 0});
  const s32 col1 = std::min({(target->clipX + target->clipW) * s, ox + x + w, width});
  if (col0 >= col1) return;
  const u16 colour = PixelFromRgb8(r, g, b);
  for (s32 row = row0; row < row1; row++) {
    // The index is computed in size_t, so row * pitch cannot overflow an int.
    u16* line = mem + static_cast<size_t>(row) * pitch;
    std::fill(line + col0, line + col1, colour);
  }
}

}  // namespace KS_EDITION_NS
