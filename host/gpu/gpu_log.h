// Optional GPU logs run from DrawOTag: the primitive log (KS_GPU_PRIM_LOG),
// the raster timing line (KS_RASTER_TIME) and the tile log (KS_TILELOG).
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Cached switches: on when the variable exists, whatever its value.
bool PC_GpuPrimLogOn();
bool PC_RasterTimeOn();

// One "[gpuprim]" line for a primitive whose kind byte decoded to kind/semi.
void PC_GpuPrimLogLine(const void* primitive, u32 kind, s32 semi);

// Timing of the drawing work of one DrawOTag (walk and high-resolution flush).
void PC_RasterTimeStart();
void PC_RasterTimeEnd(s32 scale);

// Tile log: a pending capture request makes the current frame the captured one.
extern s32 gTileLogCaptureRequest;
// Consumes a pending capture request; true when this frame is the captured one.
bool PC_TileLogBeginFrame();
// One drawing primitive with its four corners (x, y pairs) and its drawing state.
void PC_TileLogPrim(const char* label, const s32 corners[8], s32 tpage, s32 clut, s32 semi, s32 abr, s32 r, s32 g,
                    s32 b);

}  // namespace KS_EDITION_NS
