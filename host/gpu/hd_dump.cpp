// Dumps for pack makers (KS_HD_DUMP): each region that a textured primitive
// samples is written once as a PPM picture named by its hash, decoded through
// the primitive's palette; with KS_HD_RAW each upload's words as well.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/gpu/hd_file.h"
#include "host/gpu/hd_upload.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/ppm_write.h"
#include "host/gpu/raster_pixel.h"
#include "host/platform/output_file.h"

namespace KS_EDITION_NS {

namespace {

s32 TexelsPerWord(s32 mode) { return mode == 0 ? 4 : (mode == 1 ? 2 : 1); }

// A palette entry; 0 outside video memory, so that no dump reads past it.
u16 VramAt(s32 x, s32 y) {
  return x >= 0 && x < kVramWidth && y >= 0 && y < kVramHeight ? gVram[y * kVramWidth + x] : 0;
}

bool DumpPath(char* path, u64 hash, s32 w, s32 h, const char* ext) {
  return PC_HdFormatPath(path, kHdDumpPathSize, "%s/%016llx_%dx%d.%s", gHdUpload.dumpDir,
                         static_cast<unsigned long long>(hash), w, h, ext);
}

}  // namespace

void PC_HdDumpRaw(const RECT* rect, const u16* pixels, u64 hash) {
  char path[kHdDumpPathSize];
  if (!DumpPath(path, hash, rect->w, rect->h, "raw")) return;  // never cut to another name
  platform::OutputFile out;
  const size_t bytes = sizeof(u16) * static_cast<size_t>(rect->w) * static_cast<size_t>(rect->h);
  if (platform::WriteOutputFile(&out, path, pixels, bytes) != 0)
    fprintf(stderr, "[HD] dump RAW-FAIL %s: %s\n", path, platform::OutputReason(&out));
}

void PC_HdDumpTextured(s32 tpage, s32 clut, s32 uMin, s32 uMax, s32 vMin, s32 vMax) {
  if (!PC_HdDumpDir() || gHdRegionCount == 0) return;
  s32 pageX, pageY, mode;
  PC_DecodeTPage(tpage, &pageX, &pageY, &mode);
  const s32 texels = TexelsPerWord(mode);
  const s32 left = pageX + uMin / texels, right = pageX + uMax / texels, top = pageY + vMin, bottom = pageY + vMax;
  for (s32 i = 0; i < gHdRegionCount; i++) {
    HdRegion& r = gHdRegions[i];
    if (r.dumped.load(std::memory_order_relaxed)) continue;
    if (r.x <= right && left < r.x + r.w && r.y <= bottom && top < r.y + r.h) PC_HdDumpRegion(&r, mode, clut);
  }
}

void PC_HdDumpRegion(HdRegion* region, s32 mode, s32 clut) {
  // Claimed first, so that a failed dump is not retried and two drawing
  // threads never write the same file.
  if (region->dumped.exchange(1) != 0) return;
  const s32 texels = TexelsPerWord(mode);
  const s32 W = region->w * texels, h = region->h;
  char path[kHdDumpPathSize];
  if (!DumpPath(path, region->hash, W, h, "ppm")) {
    fprintf(stderr, "[HD] dump path too long for %016llx\n", static_cast<unsigned long long>(region->hash));
    return;
  }
  const s32 clutX = (clut & 0x3f) * 16, clutY = (clut >> 6) & 0x1ff;
  std::vector<u16> picture(static_cast<size_t>(W) * static_cast<size_t>(h));
  u16* out = picture.data();
  for (s32 i = 0; i < h; i++) {
    for (s32 j = 0; j < region->w; j++) {
      const s32 vx = region->x + j, vy = region->y + i;
      if (vx < 0 || vx >= kVramWidth || vy < 0 || vy >= kVramHeight) {
        out = std::fill_n(out, texels, 0);  // outside video memory: black
        continue;
      }
      const u16 word = gVram[vy * kVramWidth + vx];
      if (mode == 0) {
        for (s32 k = 0; k < 4; k++) *out++ = VramAt(clutX + ((word >> (4 * k)) & 15), clutY);
      } else if (mode == 1) {
        *out++ = VramAt(clutX + (word & 0xFF), clutY);
        *out++ = VramAt(clutX + (word >> 8), clutY);
      } else {
        *out++ = word;
      }
    }
  }
  std::string why;
  switch (PC_WritePpm15(path, picture.data(), W, W, h, &why)) {
    case PpmResult::kNotCreated:
      fprintf(stderr, "[HD] dump OPEN-FAIL %s: %s\n", path, why.c_str());
      return;
    case PpmResult::kWriteFailed:
      fprintf(stderr, "[HD] dump WRITE-FAIL %s: %s\n", path, why.c_str());
      return;
    case PpmResult::kWritten:
      fprintf(stderr, "[HD] DUMP %016llx %dx%d tp%d clut(%d,%d)\n", static_cast<unsigned long long>(region->hash), W,
              h, mode, clutX, clutY);
      return;
  }
}

}  // namespace KS_EDITION_NS
