// The high-resolution video memory: the internal scale, the mirror of native
// transfers, the present with its edge repair, and its dumps.
#include "host/gpu/hires_vram.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/gpu/frame_hooks.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/pixel.h"
#include "host/gpu/ppm_write.h"
#include "host/gpu/raster_queue.h"
#include "host/platform/platform.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

u16* gHiresVram = nullptr;
s32 gInternalScale = -1;

namespace {

constexpr s32 kMaxHiresDumps = 200;

struct HiresDumpState {
  bool periodRead = false;
  s32 period = 0;  // KS_HIRES_DUMP; 0 = off
  u32 presents = 0;
  s32 written = 0;
  bool dirRead = false;
  std::string dir;  // KS_VRAM_DUMP_DIR, this module's own copy
};
HiresDumpState gHiresDump;

// A language pack's backgrounds are drawn only into the high-resolution memory.
bool NeedsHires(s32 scale) { return scale > 1 || gGpuLangBackgroundsDir() != nullptr; }

}  // namespace

s32 PC_GetInternalScale() {
  if (gInternalScale < 0) gInternalScale = PC_InternalScaleSetting();
  return gInternalScale;
}

s32 PC_InternalScaleSetting() {
  static const s32 setting = std::clamp(ks::EnvLeadingInt("KS_INTERNAL_SCALE", 1), 1, kHiresMaxScale);
  return setting;
}

void PC_HiresEnsure() {
  if (gHiresVram || !NeedsHires(PC_GetInternalScale())) return;
  // Zero-filled and kept for the process; a failure is retried next time.
  gHiresVram = static_cast<u16*>(platform::AllocateLarge(kHiresPixels * sizeof(u16)));
}

int PC_HiresActive() { return gHiresVram && NeedsHires(PC_GetInternalScale()) ? 1 : 0; }

void PC_SetInternalScale(int n) {
  const s32 scale = std::clamp(n, 1, kHiresMaxScale);
  if (scale == PC_GetInternalScale()) return;
  gInternalScale = scale;
  if (!NeedsHires(scale)) return;  // the memory is kept as it is, just unused
  PC_HiresEnsure();
  if (gHiresVram) std::memset(gHiresVram, 0, kHiresPixels * sizeof(u16));
}

u16* PC_GetVram() { return gVram; }

u16* PC_GetVramBuffer(size_t* size) {
  *size = sizeof gVram;
  return gVram;
}

u16* PC_GetHiresVram(size_t* size) {
  const s32 s = PC_GetInternalScale();
  if (!gHiresVram || s <= 1) {
    *size = 0;
    return nullptr;
  }
  *size = static_cast<size_t>(s) * s * sizeof gVram;
  return gHiresVram;
}

namespace {

// Native columns c0..c1-1 of the rows r0..r1-1 as S x S blocks. The first row
// of each block is widened once (S known here, so the loop vectorises), the
// others are copies of it.
template <int S>
void MirrorBlocks(int c0, int c1, int r0, int r1) {
  constexpr size_t pitch = static_cast<size_t>(kVramWidth) * S;
  const size_t bytes = static_cast<size_t>(c1 - c0) * S * sizeof(u16);
  for (int row = r0; row < r1; row++) {
    const u16* src = &gVram[row * kVramWidth];
    u16* first = gHiresVram + static_cast<size_t>(row) * S * pitch + static_cast<size_t>(c0) * S;
    for (int c = c0; c < c1; c++) {
      for (int k = 0; k < S; k++) first[static_cast<size_t>(c - c0) * S + k] = src[c];
    }
    for (int k = 1; k < S; k++) std::memcpy(first + k * pitch, first, bytes);
  }
}

// Below this many high-resolution pixels a fill or mirror stays on the
// calling thread: waking the band threads would cost more than it saves.
constexpr s64 kSharedPixels = 256 * 1024;

// The rectangle the band threads are filling or mirroring (set by the
// calling thread before it wakes them).
struct SharedRect {
  int c0, c1;    // native columns, inside gVram
  u16 colour;
  bool fill;     // fill the native rows first
} gShared;

void MirrorRows(int c0, int c1, int r0, int r1) {
  switch (gInternalScale) {
    case 1: MirrorBlocks<1>(c0, c1, r0, r1); break;
    case 2: MirrorBlocks<2>(c0, c1, r0, r1); break;
    case 3: MirrorBlocks<3>(c0, c1, r0, r1); break;
    default: MirrorBlocks<4>(c0, c1, r0, r1); break;
  }
}

// Rows of gShared: the native fill (when asked), then the mirror.
void SharedRows(s32 firstRow, s32 rowCount) {
  const SharedRect& r = gShared;
  if (r.fill && rowCount > 0) {
    // The first row is filled, the others are copies of it: a copy is one
    // call per row instead of a store per pixel, which a sanitized build
    // checks one by one.
    u16* first = &gVram[firstRow * kVramWidth + r.c0];
    std::fill(first, first + (r.c1 - r.c0), r.colour);
    const size_t bytes = static_cast<size_t>(r.c1 - r.c0) * sizeof(u16);
    for (int row = firstRow + 1; row < firstRow + rowCount; row++) {
      std::memcpy(&gVram[row * kVramWidth + r.c0], first, bytes);
    }
  }
  if (gHiresVram && NeedsHires(gInternalScale)) MirrorRows(r.c0, r.c1, firstRow, firstRow + rowCount);
}

// Runs SharedRows over rows r0..r1-1, in bands on the band threads when the
// rectangle is large.
void RunSharedRows(int r0, int r1) {
  const s64 scale = NeedsHires(PC_GetInternalScale()) && gHiresVram ? gInternalScale : 1;
  const s64 pixels = static_cast<s64>(gShared.c1 - gShared.c0) * (r1 - r0) * scale * scale;
  if (pixels < kSharedPixels) {
    SharedRows(r0, r1 - r0);
    return;
  }
  PC_RasterRunShared(SharedRows, r0, r1 - r0, 2 * PC_RasterThreadCountQuiet());
}

}  // namespace

void PC_HiresMirrorRect(int x, int y, int w, int h) {
  if (!NeedsHires(PC_GetInternalScale())) return;
  PC_HiresEnsure();
  if (!gHiresVram || h <= 0 || w <= 0) return;
  // Only the part inside gVram; nothing wraps.
  const int c0 = std::max(x, 0), c1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, kVramWidth));
  const int r0 = std::max(y, 0), r1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, kVramHeight));
  if (c0 >= c1 || r0 >= r1) return;
  gShared = {c0, c1, 0, false};
  RunSharedRows(r0, r1);
}

void PC_VramFill(int x, int y, int w, int h, int r, int g, int b) {
  const u16 colour = PixelFromRgb8(r, g, b);
  // Rows and columns outside video memory are skipped; nothing wraps.
  const int x0 = std::max(x, 0), x1 = static_cast<int>(std::min<long long>(static_cast<long long>(x) + w, kVramWidth));
  const int y0 = std::max(y, 0), y1 = static_cast<int>(std::min<long long>(static_cast<long long>(y) + h, kVramHeight));
  if (x0 >= x1 || y0 >= y1) return;
  if (NeedsHires(PC_GetInternalScale())) PC_HiresEnsure();
  gShared = {x0, x1, colour, true};
  RunSharedRows(y0, y1);
}

int PC_HiresDump(int index, int x, int y, int w, int h) {
  if (!gHiresVram) return 0;
  if (!gHiresDump.dirRead) {
    gHiresDump.dirRead = true;
    if (const char* d = ks::EnvValue("KS_VRAM_DUMP_DIR")) gHiresDump.dir = d;
  }
  const s32 s = PC_GetInternalScale();
  const s32 pitch = kVramWidth * s;
  // Only the part of the rectangle inside the memory in use.
  const s32 x0 = std::max(x, 0), y0 = std::max(y, 0);
  const s32 x1 = std::min(x + w, pitch), y1 = std::min(y + h, kVramHeight * s);
  if (x0 >= x1 || y0 >= y1) return 0;
  PC_WritePpmDump("[hiresdump]", gHiresDump.dir, "hires", index, gGpuFrame,
                  gHiresVram + static_cast<size_t>(y0) * pitch + x0, pitch, x1 - x0, y1 - y0);
  return 1;
}

void PC_PresentHires(int x, int y, int w, int h) {
  const s32 s = PC_GetInternalScale();
  const s32 pitch = kVramWidth * s, rows = kVramHeight * s;
  const s32 X = x * s, Y = y * s, W = w * s, H = h * s;
  // The last column and row of the display area repeat their neighbours. An
  // area under 2 native pixels, or one reaching outside the memory, is left alone.
  if (gHiresVram && w >= 2 && h >= 2 && X >= 0 && Y >= 0 && X + W <= pitch && Y + H <= rows) {
    for (s32 r = Y; r < Y + H; r++) {
      u16* line = gHiresVram + static_cast<size_t>(r) * pitch;
      line[X + W - 1] = line[X + W - 2];
    }
    std::memcpy(gHiresVram + static_cast<size_t>(Y + H - 1) * pitch + X,
                gHiresVram + static_cast<size_t>(Y + H - 2) * pitch + X, static_cast<size_t>(W) * sizeof(u16));
  }
  if (!gHiresDump.periodRead) {
    gHiresDump.periodRead = true;
    gHiresDump.period = std::max(ks::EnvLeadingInt("KS_HIRES_DUMP", 0), 0);
  }
  if (gHiresDump.period > 0 && gHiresVram && gHiresDump.written < kMaxHiresDumps) {
    // An empty display area writes nothing, so it spends no file number
    // and no place under the cap.
    if (gHiresDump.presents++ % static_cast<u32>(gHiresDump.period) == 0) {
      gHiresDump.written += PC_HiresDump(gHiresDump.written, X, Y, W, H);
    }
  }
  if (gHiresVram) gGpuPresentFrame(gHiresVram, pitch, rows, X, Y, W, H);
}

}  // namespace KS_EDITION_NS
