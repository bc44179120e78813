// Where native commands write and read in video memory, and a coarse map
// of it to collect them in.
#include "host/gpu/raster_areas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/gpu/libgpu.h"
#include "host/gpu/raster.h"

namespace KS_EDITION_NS {

namespace {

// Halfwords past the last texel a vector loop may load.
constexpr s32 kOverRead = 8;

s32 ClampToInt(s64 v) { return static_cast<s32>(std::clamp<s64>(v, INT32_MIN, INT32_MAX)); }

// [x0, x1) x [y0, y1) cut to the drawing area and video memory.
VramRect CutToArea(const RasterTarget* t, s64 x0, s64 y0, s64 x1, s64 y1) {
  const s64 left = std::max<s64>({x0, t->clipX, 0});
  const s64 top = std::max<s64>({y0, t->clipY, 0});
  const s64 right = std::min<s64>({x1, static_cast<s64>(t->clipX) + t->clipW, kVramWidth});
  const s64 bottom = std::min<s64>({y1, static_cast<s64>(t->clipY) + t->clipH, kVramHeight});
  return {ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
}

// Appends the rectangles of video memory that `width` halfwords from column
// x on each of rows [y, y + rows) occupy: a line passing column 1023 goes
// on at column 0 of the next row, and rows past 511 are rows from 0.
int AddWrapped(s32 x, s32 width, s32 y, s32 rows, VramRect* out) {
  int n = 0;
  auto addRows = [&](s32 x0, s32 x1, s32 r0, s32 r1) {
    const s32 count = std::min(r1 - r0, kVramHeight);  // every row at most once
    r0 &= kVramHeight - 1;
    r1 = r0 + count;
    if (r1 > kVramHeight) {
      out[n++] = {x0, r0, x1, kVramHeight};
      out[n++] = {x0, 0, x1, r1 - kVramHeight};
    } else {
      out[n++] = {x0, r0, x1, r1};
    }
  };
  width = std::min(width, kVramWidth);
  if (x + width <= kVramWidth) {
    addRows(x, x + width, y, y + rows);
  } else {
    addRows(x, kVramWidth, y, y + rows);
    addRows(0, x + width - kVramWidth, y + 1, y + 1 + rows);
  }
  return n;
}

// The texel coordinates one triangle of a native polygon can read on one
// axis (corner values T, corners X, Y rounded as the rasteriser takes them).
// A pixel is drawn only where its row meets the triangle, so its exact value
// lies between the corners' (plus the half texel every value carries); the
// 8.24 steps add at most 2^-12 of a texel per pixel from the corner the
// values start at. False when the values can leave 0..255, where they wrap.
bool TriangleTexelRange(const s64 X[3], const s64 Y[3], const s64 T[3], s32* lo, s32* hi) {
  const s64 d = (X[1] - X[0]) * (Y[2] - Y[1]) - (X[2] - X[1]) * (Y[1] - Y[0]);
  if (d == 0) return true;  // draws nothing
  const double inverse = 1.0 / static_cast<double>(d);
  const double gx = static_cast<double>((T[1] - T[0]) * (Y[2] - Y[1]) - (T[2] - T[1]) * (Y[1] - Y[0])) * inverse;
  const s64 x0 = std::min({X[0], X[1], X[2]}), x1 = std::max({X[0], X[1], X[2]});
  const s64 y0 = std::min({Y[0], Y[1], Y[2]}), y1 = std::max({Y[0], Y[1], Y[2]});
  // Steps, and edges a hair outside the exact ones.
  const double slack = static_cast<double>((x1 - x0) + (y1 - y0)) / 4096 + std::fabs(gx) / 1024 + 1.0 / 64;
  double low = static_cast<double>(std::min({T[0], T[1], T[2]})) + 0.5;
  double high = static_cast<double>(std::max({T[0], T[1], T[2]})) + 0.5;
  if (low - slack >= 0 && high + slack < 256) {
    *lo = std::min(*lo, static_cast<s32>(low - slack));
    *hi = std::max(*hi, static_cast<s32>(high + slack));
    return true;
  }
  // The value's range over the bounding box bounds a thin triangle's drawn
  // pixels more tightly where its corners' values do not.
  const double gy = static_cast<double>((X[1] - X[0]) * (T[2] - T[1]) - (X[2] - X[1]) * (T[1] - T[0])) * inverse;
  double boxLow = HUGE_VAL, boxHigh = -HUGE_VAL;
  for (const s64 x : {x0, x1}) {
    for (const s64 y : {y0, y1}) {
      const double value = static_cast<double>(T[0]) + 0.5 + gx * static_cast<double>(x - X[0]) +
                           gy * static_cast<double>(y - Y[0]);
      boxLow = std::min(boxLow, value), boxHigh = std::max(boxHigh, value);
    }
  }
  low = std::max(low, boxLow) - slack;
  high = std::min(high, boxHigh) + slack;
  if (!(low >= 0 && high < 256)) return false;
  *lo = std::min(*lo, static_cast<s32>(low));
  *hi = std::max(*hi, static_cast<s32>(high));
  return true;
}

}  // namespace

VramRect PC_PolygonWriteRect(const RasterTarget* t, const RasterVertex* const p[4]) {
  double x0 = p[0]->x, x1 = x0, y0 = p[0]->y, y1 = y0;
  for (int i = 1; i < 4; i++) {
    x0 = std::min(x0, p[i]->x), x1 = std::max(x1, p[i]->x);
    y0 = std::min(y0, p[i]->y), y1 = std::max(y1, p[i]->y);
  }
  // Far or odd corners (not a number) keep the whole drawing area.
  constexpr double kFar = 1 << 24;
  if (!(x0 > -kFar && x1 < kFar && y0 > -kFar && y1 < kFar)) return CutToArea(t, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  return CutToArea(t, static_cast<s64>(std::floor(x0)) + t->offsetX - 1, static_cast<s64>(std::floor(y0)) + t->offsetY - 1,
                   static_cast<s64>(std::ceil(x1)) + t->offsetX + 2, static_cast<s64>(std::ceil(y1)) + t->offsetY + 2);
}

VramRect PC_FillWriteRect(const RasterTarget* t, s32 x, s32 y, s32 w, s32 h) {
  const s64 left = static_cast<s64>(t->offsetX) + x, top = static_cast<s64>(t->offsetY) + y;
  return CutToArea(t, left, top, left + std::max(w, 0), top + std::max(h, 0));
}

int PC_TextureReadRects(const RasterTarget* t, const RasterVertex* const p[4], s32 tpage, s32 clut,
                        VramRect out[kMaxTextureRects]) {
  // Texture coordinates as the rasteriser takes them: corners rounded.
  s64 X[4], Y[4], U[4], V[4];
  for (int i = 0; i < 4; i++) {
    X[i] = PC_RoundHalfAway(p[i]->x) + t->offsetX, Y[i] = PC_RoundHalfAway(p[i]->y) + t->offsetY;
    U[i] = PC_RoundHalfAway(p[i]->u), V[i] = PC_RoundHalfAway(p[i]->v);
  }
  s32 u0 = 255, u1 = 0, v0 = 255, v1 = 0;
  bool uFits = t->windowMaskX == 0, vFits = t->windowMaskY == 0;  // a window moves coordinates anywhere
  for (int k = 0; k < 2; k++) {
    const s64 x[3] = {X[k], X[k + 1], X[k + 2]}, y[3] = {Y[k], Y[k + 1], Y[k + 2]};
    const s64 u[3] = {U[k], U[k + 1], U[k + 2]}, v[3] = {V[k], V[k + 1], V[k + 2]};
    if (uFits) uFits = TriangleTexelRange(x, y, u, &u0, &u1);
    if (vFits) vFits = TriangleTexelRange(x, y, v, &v0, &v1);
  }
  if (!uFits) u0 = 0, u1 = 255;
  if (!vFits) v0 = 0, v1 = 255;
  if (u0 > u1 || v0 > v1) return 0;  // neither triangle draws
  return PC_TexelRects(tpage, clut, u0, u1, v0, v1, out);
}

int PC_TexelRects(s32 tpage, s32 clut, s32 u0, s32 u1, s32 v0, s32 v1, VramRect out[kMaxTextureRects]) {
  const s32 mode = (tpage >> 7) & 3;
  const s32 shift = mode == 0 ? 2 : (mode == 1 ? 1 : 0);  // texels per halfword: 4, 2, 1
  const s32 pageX = (tpage & 0xF) * 64, pageY = (tpage & 0x10) * 16;
  // The vector loops load a little more than they use: a gather reads the
  // 32-bit word around a halfword (one more on either side, in the same
  // row), a row of nearby texels up to 8 halfwords from its first.
  const s32 left = pageX + (u0 >> shift) > 0 ? 1 : 0;
  int n = AddWrapped(pageX + (u0 >> shift) - left, (u1 >> shift) - (u0 >> shift) + 1 + left + kOverRead, pageY + v0,
                     v1 - v0 + 1, out);
  if (mode < 2) {
    const s32 x = (clut & 0x3F) * 16, edge = x > 0 ? 1 : 0;
    n += AddWrapped(x - edge, (mode == 0 ? 16 : 256) + edge + 1, (clut >> 6) & 0x1FF, 1, out + n);
  }
  return n;
}

void PC_BlocksClear(VramBlocks* b) { std::fill(b->rows, b->rows + 64, 0); }

namespace {

// The bits of the block columns of [x0, x1) and the block rows [r0, r1).
bool BlockSpan(const VramRect& r, u64* mask, s32* r0, s32* r1) {
  if (r.x0 >= r.x1 || r.y0 >= r.y1) return false;
  const s32 c0 = r.x0 / 16, c1 = (r.x1 - 1) / 16;
  *mask = (c1 == 63 ? ~u64{0} : (u64{1} << (c1 + 1)) - 1) & ~((u64{1} << c0) - 1);
  *r0 = r.y0 / 8, *r1 = (r.y1 - 1) / 8 + 1;
  return true;
}

}  // namespace

void PC_BlocksAdd(VramBlocks* b, const VramRect& r) {
  u64 mask;
  s32 r0, r1;
  if (!BlockSpan(r, &mask, &r0, &r1)) return;
  for (s32 i = r0; i < r1; i++) b->rows[i] |= mask;
}

bool PC_BlocksMeet(const VramBlocks* b, const VramRect& r) {
  u64 mask;
  s32 r0, r1;
  if (!BlockSpan(r, &mask, &r0, &r1)) return false;
  for (s32 i = r0; i < r1; i++) {
    if (b->rows[i] & mask) return true;
  }
  return false;
}

}  // namespace KS_EDITION_NS
