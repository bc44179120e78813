// Defaults until the GPU logs are built: every log is off.
#include "host/gpu/gpu_log.h"

namespace KS_EDITION_NS {

s32 gTileLogCaptureRequest = 0;

bool PC_GpuPrimLogOn() { return false; }
bool PC_RasterTimeOn() { return false; }
void PC_GpuPrimLogLine(const void*, u32, s32) {}
void PC_RasterTimeStart() {}
void PC_RasterTimeEnd(s32) {}
bool PC_TileLogBeginFrame() { return false; }
void PC_TileLogPrim(const char*, const s32*, s32, s32, s32, s32, s32, s32, s32) {}

}  // namespace KS_EDITION_NS
