// The primitive log, the raster timing line and the tile log.
#include "host/gpu/gpu_log.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/platform/clock.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

s32 gTileLogCaptureRequest = 0;

bool PC_GpuPrimLogOn() {
  static const bool on = ks::EnvValue("KS_GPU_PRIM_LOG") != nullptr;
  return on;
}

bool PC_RasterTimeOn() {
  static const bool on = ks::EnvValue("KS_RASTER_TIME") != nullptr;
  return on;
}

void PC_GpuPrimLogLine(const void* primitive, u32 kind, s32 semi) {
  // The line names the fields of a textured quad whatever the kind; bytes
  // beyond a shorter (or unknown) primitive's own size show as 0.
  POLY_FT4 q;
  std::memset(&q, 0, sizeof q);
  const u32 size = GpuPrimSize(kind);
  std::memcpy(&q, primitive, size ? std::min<u32>(size, sizeof q) : sizeof(GpuPrimitive));
  const u32 clutX = (q.clut & 63u) * 16, clutY = (q.clut >> 6) & 511u;
  u32 maskBits = 0;
  for (u32 i = 0; i < 16; i++) {
    if (gVram[clutY * kVramWidth + clutX + i] & 0x8000) maskBits |= 1u << i;
  }
  fprintf(stderr,
          "[gpuprim] f=%u code=0x%02x type=%d semi=%d abr=%d tp=%d tpage=0x%04x clut=0x%04x uv0=(%u,%u) "
          "xy=(%d,%d)-(%d,%d) rgb=(%d,%d,%d) clutStp=0x%04x tw=mask(%d,%d)off(%d,%d)\n",
          gGpuFrame, q.code, static_cast<int>(kind), semi, (q.tpage >> 5) & 3, (q.tpage >> 7) & 3, q.tpage, q.clut,
          q.u0, q.v0, q.x0, q.y0, q.x2, q.y2, q.r0, q.g0, q.b0, maskBits, gDrawMode.windowMaskX,
          gDrawMode.windowMaskY, gDrawMode.windowOffsetX, gDrawMode.windowOffsetY);
}

namespace {

constexpr u32 kTimingFrames = 120;
s32 gTimeSum = 0;         // milliseconds
u32 gTimeFrames = 0;
s64 gTimeStart = 0;

// Whole milliseconds of the monotonic clock: the drawing may be spread over
// several threads, so the process's CPU time would overstate it.
s64 MonotonicMs() { return static_cast<s64>(platform::MonotonicNs() / 1000000u); }

}  // namespace

void PC_RasterTimeStart() { gTimeStart = MonotonicMs(); }

void PC_RasterTimeEnd(s32 scale) {
  gTimeSum += static_cast<s32>(MonotonicMs() - gTimeStart);
  if (++gTimeFrames < kTimingFrames) return;
  const double mean = gTimeSum / 1000.0 * 1000000.0 / gTimeFrames;
  fprintf(stderr, "[raster] scale=%d  mean %.0f us/frame CPU (%u frames)\n", scale, mean, gTimeFrames);
  gTimeSum = 0;
  gTimeFrames = 0;
}

namespace {

struct TileLog {
  bool read = false;
  bool on = false;
  s32 box[4] = {130, 95, 178, 140};  // x0, y0, x1, y1
  bool capturing = false;
  u32 ord = 0;
};
TileLog gTileLog;

// Primitive corners are held to this range before the box test.
constexpr s32 kCornerLimit = 99999;

// "X0,Y0,X1,Y1" read in order; the fields from the first that does not
// parse on keep their defaults. Each is held to the int range.
void ParseTileLogBox(const char* p, s32 box[4]) {
  for (int k = 0; k < 4; ++k) {
    if (k > 0 && *p++ != ',') return;
    char* end = nullptr;
    const long long n = std::strtoll(p, &end, 10);
    if (end == p) return;
    box[k] = static_cast<s32>(std::clamp<long long>(n, INT_MIN, INT_MAX));
    p = end;
  }
}

void ReadTileLogSettings() {
  gTileLog.read = true;
  gTileLog.on = ks::EnvValue("KS_TILELOG") != nullptr;
  if (const char* b = ks::EnvValue("KS_TILELOG_BOX")) ParseTileLogBox(b, gTileLog.box);
}

}  // namespace

bool PC_TileLogBeginFrame() {
  if (!gTileLog.read) ReadTileLogSettings();
  const bool requested = gTileLogCaptureRequest != 0;
  gTileLogCaptureRequest = 0;
  gTileLog.capturing = requested && gTileLog.on;
  gTileLog.ord = 0;
  return gTileLog.capturing;
}

void PC_TileLogPrim(const char* label, const s32 corners[8], s32 tpage, s32 clut, s32 semi, s32 abr, s32 r, s32 g,
                    s32 b) {
  if (!gTileLog.capturing) return;
  s32 c[8];
  for (int i = 0; i < 8; i++) c[i] = std::clamp(corners[i], -kCornerLimit, kCornerLimit);
  const s32 minX = std::min({c[0], c[2], c[4], c[6]}), maxX = std::max({c[0], c[2], c[4], c[6]});
  const s32 minY = std::min({c[1], c[3], c[5], c[7]}), maxY = std::max({c[1], c[3], c[5], c[7]});
  const s32* box = gTileLog.box;
  if (maxX < box[0] || minX > box[2] || maxY < box[1] || minY > box[3]) return;
  fprintf(stderr,
          "[prim] ord=%u %-4s tpage=0x%04x clut=0x%04x semi=%d abr=%d rgb=(%d,%d,%d) "
          "xy=(%d,%d)(%d,%d)(%d,%d)(%d,%d)\n",
          gTileLog.ord++, label, tpage, clut, semi, abr, r, g, b, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
}

}  // namespace KS_EDITION_NS
