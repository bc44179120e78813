// Default until the rasteriser is built: primitives are decoded but draw nothing.
#include "host/gpu/raster.h"

namespace KS_EDITION_NS {

void PC_DrawPolygon(const RasterTarget*, const RasterVertex*, const RasterVertex*, const RasterVertex*,
                    const RasterVertex*, s32, s32, s32, s32, s32, s32, s32, s32) {}
void PC_DrawFillRect(const RasterTarget*, s32, s32, s32, s32, s32, s32, s32) {}

}  // namespace KS_EDITION_NS
