// Defaults until the high-resolution pass is built: nothing is queued, since
// the high-resolution memory is never in use.
#include "host/gpu/raster_queue.h"

namespace KS_EDITION_NS {

void PC_RasterQueueReset() {}
void PC_RasterQueuePolygon(const RasterTarget*, const RasterVertex*, const RasterVertex*, const RasterVertex*,
                           const RasterVertex*, s32, s32, s32, s32, s32, s32, s32, s32) {}
void PC_RasterQueueRect(const RasterTarget*, s32, s32, s32, s32, s32, s32, s32) {}
void PC_RasterFlush(s32, s32) {}

}  // namespace KS_EDITION_NS
