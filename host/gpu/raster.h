// The software rasteriser's entry points: quads (flat, textured, sprites)
// and filled rectangles, drawn into a RasterTarget.
#pragma once

#include "editions/edition.h"
#include "host/gpu/gpu_types.h"

namespace KS_EDITION_NS {

// Draws the triangles (v0, v1, v2) and (v1, v2, v3).
void PC_DrawPolygon(const RasterTarget* target, const RasterVertex* v0, const RasterVertex* v1,
                    const RasterVertex* v2, const RasterVertex* v3, s32 r, s32 g, s32 b, s32 textured, s32 tpage,
                    s32 clut, s32 semi, s32 abr);
// Fills a rectangle with a flat colour, without blending or dithering.
void PC_DrawFillRect(const RasterTarget* target, s32 x, s32 y, s32 w, s32 h, s32 r, s32 g, s32 b);

// The one interface through which DrawOTag hands decoded primitives to the
// native rasteriser. It points at the two functions above; tests may point it
// at a recorder.
struct RasterSink {
  void (*polygon)(const RasterTarget*, const RasterVertex*, const RasterVertex*, const RasterVertex*,
                  const RasterVertex*, s32 r, s32 g, s32 b, s32 textured, s32 tpage, s32 clut, s32 semi, s32 abr);
  void (*fillRect)(const RasterTarget*, s32 x, s32 y, s32 w, s32 h, s32 r, s32 g, s32 b);
};
extern RasterSink gRasterSink;

}  // namespace KS_EDITION_NS
