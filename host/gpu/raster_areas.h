// The parts of video memory a native command writes and reads: the rectangle
// it can draw into, and where the texels and palette entries its texture
// coordinates can reach lie. Native commands may be drawn out of order
// (a quad row by row, a frame in bands on several threads) only while no
// command reads what one of them writes.
#pragma once

#include "base/edition.h"
#include "host/gpu/gpu_types.h"

namespace KS_EDITION_NS {

// Halfwords [x0, x1) of rows [y0, y1) of video memory; empty when x0 >= x1
// or y0 >= y1.
struct VramRect {
  s32 x0, y0, x1, y1;
};

// True when two rectangles share a halfword.
inline bool PC_RectsMeet(const VramRect& a, const VramRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// What a native polygon (corners p[0..3]) or fill can write: the bounding box
// of its corners with a pixel of margin, cut to the drawing area and memory.
VramRect PC_PolygonWriteRect(const RasterTarget* t, const RasterVertex* const p[4]);
VramRect PC_FillWriteRect(const RasterTarget* t, s32 x, s32 y, s32 w, s32 h);

inline constexpr int kMaxTextureRects = 8;
// The rectangles of video memory holding every texel and palette entry a
// textured native polygon can read (its texture coordinates widened by what
// a pixel at a triangle's edge adds; lines that pass column 1023 or row 511
// continue where the address wraps). Returns how many were written to out.
int PC_TextureReadRects(const RasterTarget* t, const RasterVertex* const p[4], s32 tpage, s32 clut,
                        VramRect out[kMaxTextureRects]);
// The same for texel coordinates [u0, u1] x [v0, v1] (0..255) of a page
// and palette: PC_TexelRects(tpage, clut, 0, 255, 0, 255, out) holds all
// that any polygon with them can read.
int PC_TexelRects(s32 tpage, s32 clut, s32 u0, s32 u1, s32 v0, s32 v1, VramRect out[kMaxTextureRects]);

// Video memory in blocks of 16 x 8 halfwords, one bit each.
struct VramBlocks {
  u64 rows[64];
};
void PC_BlocksClear(VramBlocks* b);
void PC_BlocksAdd(VramBlocks* b, const VramRect& r);
// True when a block of the rectangle is marked (a superset of the halfwords).
bool PC_BlocksMeet(const VramBlocks* b, const VramRect& r);

}  // namespace KS_EDITION_NS
