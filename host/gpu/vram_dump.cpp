/*
 * Writes the whole of gVram to PPM files, on request or every N frames. Settings are read from the
 * environment on the first call to either entry point and then stay fixed. PC_VramDumpStep first
 * serves a pending gVramDumpRequest, numbered from kRequestIndexBase, then counts frames and
 * writes periodic dumps until the cap.
 */
#include "host/gpu/vram_dump.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/gpu/libgpu.h"
#include "host/gpu/ppm_write.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

s32 gVramDumpRequest = 0;

namespace {

constexpr s32 kDefaultMaxDumps = 2000;
constexpr s32 kRequestIndexBase = 90000;

struct DumpSettings {
  bool read = false;
  s32 every = 0;  // 0: no periodic dumps
  s32 max = kDefaultMaxDumps;  // 0: no limit
  bool hasDir = false;
  std::string dir;
};
DumpSettings gDump;
s32 gFramesSeen = 0;
s32 gDumpsWritten = 0;
s32 gRequestDumps = 0;

void ReadSettings() {
  gDump.read = true;
  // Negative values count as 0, which turns periodic dumps off or lifts the cap.
  gDump.every = std::max(ks::EnvLeadingInt("KS_VRAM_DUMP", 0), 0);
  gDump.max = std::max(ks::EnvLeadingInt("KS_VRAM_DUMP_MAX", kDefaultMaxDumps), 0);
  if (const char* d = ks::EnvValue("KS_VRAM_DUMP_DIR")) {
    gDump.hasDir = *d != '\0';
    gDump.dir = d;
  }
  if (gDump.every > 0) {
    fprintf(stderr, "[vramdump] armed: every %d frame(s), max=%s, dir=%s (~1.5 MB/frame)\n", gDump.every,
            gDump.max > 0 ? "capped" : "UNLIMITED", gDump.hasDir ? gDump.dir.c_str() : "cwd");
  }
}

}  // namespace

void PC_VramDump(s32 index) {
  if (!gDump.read) ReadSettings();
  PC_WritePpmDump("[vramdump]", gDump.dir, "vram", index, gGpuFrame, gVram,
                  kVramWidth, kVramWidth, kVramHeight);
}

void PC_VramDumpStep() {
  if (!gDump.read) ReadSettings();
  if (gVramDumpRequest) {
    gVramDumpRequest = 0;
    PC_VramDump(kRequestIndexBase + gRequestDumps++);
  }
  if (gDump.every == 0) return;
  if (gDump.max > 0 && gDumpsWritten >= gDump.max) return;
  const s32 k = gFramesSeen++;
  // k starts at 0, so the first step dumps: with every = 3, frames 0, 3 and 6 are dumped.
  if (k % gDump.every != 0) return;
  PC_VramDump(gDumpsWritten++);
}

}  // namespace KS_EDITION_NS
