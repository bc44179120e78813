// The queue of one frame's primitives for the high-resolution pass, replayed
// in bands of rows at the end of the frame.
#pragma once

#include "editions/edition.h"
#include "host/gpu/gpu_types.h"

namespace KS_EDITION_NS {

void PC_RasterQueueReset();
void PC_RasterQueuePolygon(const RasterTarget* target, const RasterVertex* v0, const RasterVertex* v1,
                           const RasterVertex* v2, const RasterVertex* v3, s32 r, s32 g, s32 b, s32 textured,
                           s32 tpage, s32 clut, s32 semi, s32 abr);
void PC_RasterQueueRect(const RasterTarget* target, s32 x, s32 y, s32 w, s32 h, s32 r, s32 g, s32 b);
// Draws the queue into the high-resolution memory, restricted to the native rows given.
void PC_RasterFlush(s32 firstRow, s32 rowCount);

}  // namespace KS_EDITION_NS
