// The upload hook and region table of HD packs, and the loader thread that
// decodes their images. Every distinct upload (by hash) with an image in a
// source folder becomes a region; the rasteriser samples a region's image in
// place of video memory while the region is live and loaded.
#include "host/present/hd_upload.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>

#include "host/gpu/hires_vram.h"
#include "host/gpu/raster_pixel.h"
#include "host/lang/langpack.h"
#include "host/platform/platform.h"
#include "host/present/hd_file.h"
#include "host/present/hd_pack.h"
#include "host/start/switches.h"
#include "host/start/verbose.h"

namespace KS_EDITION_NS {

HdRegion gHdRegions[HD_MAX_REGIONS];
s32 gHdRegionCount;
s32 gHdReplacementCount;
HdUploadSettings gHdUpload = {0, nullptr, 0, -1, 0, 0};

namespace {

// The loader: statically initialised and never destroyed, so that an exit
// from any frame finds them intact.
struct HdLoader {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
  s32 started;
  HdRegion* stack[HD_MAX_REGIONS];  // last in, first out: the newest upload is shown next
  s32 count;
  s32 busy;  // the thread is loading a region it popped
};
HdLoader gHdLoader;

void ReadDumpSwitches() {
  if (gHdUpload.dumpRead) return;
  gHdUpload.dumpRead = 1;
  gHdUpload.dumpDir = ks::EnvValue("KS_HD_DUMP");
  gHdUpload.raw = ks::EnvValue("KS_HD_RAW") != nullptr;
}

// The image of a region from its folder, WebP first, as console pixels.
const u16* LoadRegionImage(const HdRegion* region, int* width, int* height) {
  int w = 0, h = 0;
  u32* rgba = PC_HdReadWebp(region->sourceDir, region->hash, &w, &h);
  if (!rgba) rgba = PC_HdReadHdi(region->sourceDir, region->hash, &w, &h);
  if (!rgba) return nullptr;
  const u16* pixels = PC_HdConvertRgba(rgba, w * h);
  free(rgba);
  if (pixels) *width = w, *height = h;
  return pixels;
}

// Loads the region's image and publishes it with its size; false when there
// is no image. The size is read only after the load has filled it.
bool LoadAndPublish(HdRegion* region) {
  int w = 0, h = 0;
  const u16* pixels = LoadRegionImage(region, &w, &h);
  if (!pixels) return false;
  region->hdWidth = w;
  region->hdHeight = h;
  region->hdPixels.store(pixels, std::memory_order_release);
  return true;
}

void PrintReplaced(const HdRegion* r, const char* how) {
  fprintf(stderr, "[HD] REPLACED %016llx rect=(%d,%d) %dx%dw hd=%dx%d src=%s (%s)\n",
          static_cast<unsigned long long>(r->hash), r->x, r->y, r->w, r->h, r->hdWidth, r->hdHeight, r->sourceDir,
          how);
}

// Queues the region for the loader thread; false when it must be loaded here
// (the thread cannot be started, or the stack is full).
bool QueueLoad(HdRegion* region) {
  pthread_mutex_lock(&gHdLoader.mutex);
  if (!gHdLoader.started) {
    pthread_attr_t attr;
    pthread_t thread;
    if (pthread_attr_init(&attr) == 0) {
      pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
      if (pthread_create(&thread, &attr, PC_HdLoaderThread, nullptr) == 0) gHdLoader.started = 1;
      pthread_attr_destroy(&attr);
    }
  }
  const bool queued = gHdLoader.started && gHdLoader.count < HD_MAX_REGIONS;
  if (queued) {
    gHdLoader.stack[gHdLoader.count++] = region;
    pthread_cond_signal(&gHdLoader.cond);
  }
  pthread_mutex_unlock(&gHdLoader.mutex);
  return queued;
}

// The folder that holds the hash's image, or null.
const char* FindImageFolder(u64 hash, const char* langDir, bool packEnabled) {
  if (langDir && PC_HdImageExists(langDir, hash)) return langDir;
  if (!packEnabled) return nullptr;
  const char* env = PC_HdPackEnvDir();
  const char* dir = env && *env ? env : gHdPack.backgroundsDir;
  return PC_HdImageExists(dir, hash) ? dir : nullptr;
}

bool Overlaps(const HdRegion& r, s32 x, s32 y, s32 w, s32 h) {
  return r.x < x + w && x < r.x + r.w && r.y < y + h && y < r.y + r.h;
}

}  // namespace

u64 PC_HdUploadHash(const u16* pixels, s64 count) {
  u64 h = 0x14650fb0739d0383ull;
  for (s64 i = 0; i < count; i++) {
    h ^= pixels[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

const char* PC_HdDumpDir() {
  ReadDumpSwitches();
  return gHdUpload.dumpDir;
}

void PC_HdOnLoadImage(const RECT* rect, const u16* pixels) {
  ReadDumpSwitches();
  const s32 x = rect->x, y = rect->y, w = rect->w, h = rect->h;
  if (w < 1 || h < 1) return;
  HdRegion* current = nullptr;
  const bool packEnabled = PC_HdPackEnabled();
  const char* langDir = PC_LangPackBackgroundsDir();
  const bool dumping = gHdUpload.dumpDir != nullptr;
  if (packEnabled || langDir || dumping) {
    if (dumping && !gHdUpload.dumpDirMade) {
      gHdUpload.dumpDirMade = 1;
      platform::MakeDir(gHdUpload.dumpDir);  // one attempt; it may exist already
    }
    const u64 hash = PC_HdUploadHash(pixels, static_cast<s64>(w) * h);
    for (s32 i = 0; i < gHdRegionCount; i++) {
      if (gHdRegions[i].hash == hash) {
        current = &gHdRegions[i];
        break;
      }
    }
    if (!current && gHdRegionCount == HD_MAX_REGIONS) {
      if (!gHdUpload.capWarned) {
        gHdUpload.capWarned = 1;
        fprintf(stderr, "[HD] region cap %d hit -- raise HD_MAX_REGIONS\n", HD_MAX_REGIONS);
      }
    } else if (!current) {
      HdRegion* r = &gHdRegions[gHdRegionCount];
      r->hash = hash;
      r->x = x, r->y = y, r->w = w, r->h = h;
      r->hdPixels.store(nullptr, std::memory_order_relaxed);
      r->hdWidth = r->hdHeight = 0;
      r->dumped.store(0, std::memory_order_relaxed);
      r->live = 0;
      r->sourceDir = nullptr;
      if (dumping && gHdUpload.raw) PC_HdDumpRaw(rect, pixels, hash);
      const char* folder = FindImageFolder(hash, langDir, packEnabled);
      bool counted = dumping;  // a region without an image is kept only for dumps
      if (folder) {
        if (gHdUpload.sync < 0) gHdUpload.sync = ks::EnvAtoiNonZero("KS_HD_SYNC") ? 1 : 0;
        PC_Verbose();  // settled here, before the loader thread reads it
        gHdReplacementCount++;
        r->sourceDir = folder;
        counted = true;
        if (gHdUpload.sync) {
          if (LoadAndPublish(r)) {
            if (PC_Verbose()) PrintReplaced(r, "sync");
          } else {
            gHdReplacementCount--;
            r->hdWidth = r->hdHeight = 0;
            r->sourceDir = nullptr;
            counted = dumping;
          }
        } else if (!QueueLoad(r)) {
          LoadAndPublish(r);
        }
      }
      if (counted) {
        gHdRegionCount++;
        current = r;
      }
    }
  }
  // Any upload retires the regions whose pictures it overwrites.
  for (s32 i = 0; i < gHdRegionCount; i++) {
    HdRegion& r = gHdRegions[i];
    if (&r != current && Overlaps(r, x, y, w, h)) r.live = 0;
  }
  if (current) current->live = 1;
}

void* PC_HdLoaderThread(void*) {
  for (;;) {
    pthread_mutex_lock(&gHdLoader.mutex);
    gHdLoader.busy = 0;
    while (gHdLoader.count == 0) pthread_cond_wait(&gHdLoader.cond, &gHdLoader.mutex);
    HdRegion* r = gHdLoader.stack[--gHdLoader.count];
    gHdLoader.busy = 1;
    pthread_mutex_unlock(&gHdLoader.mutex);
    if (LoadAndPublish(r)) {
      if (PC_Verbose()) PrintReplaced(r, "async");
    } else {
      fprintf(stderr, "[HD] async load FAILED %016llx (file vanished or bad?)\n", static_cast<unsigned long long>(r->hash));
    }
  }
  return nullptr;
}

s32 PC_HdLoaderPending() {
  pthread_mutex_lock(&gHdLoader.mutex);
  const s32 n = gHdLoader.count + gHdLoader.busy;
  pthread_mutex_unlock(&gHdLoader.mutex);
  return n;
}

const HdRegion* PC_HdRegionLookup(s32 tpage, s32 uMin, s32 uMax, s32 vMin, s32 vMax) {
  s32 pageX, pageY, mode;
  PC_DecodeTPage(tpage, &pageX, &pageY, &mode);
  if (mode != 1 || gHdRegionCount == 0) return nullptr;  // only 8-bit pages are replaced
  const s32 left = pageX + uMin / 2, right = pageX + uMax / 2, top = pageY + vMin, bottom = pageY + vMax;
  const char* langDir = PC_LangPackBackgroundsDir();
  const bool langOnly = !PC_HdPackEnabled() || PC_GetInternalScale() == 1;
  for (s32 i = 0; i < gHdRegionCount; i++) {
    const HdRegion& r = gHdRegions[i];
    if (!r.live || !r.hdPixels.load(std::memory_order_acquire)) continue;
    if (langOnly && (!langDir || r.sourceDir != langDir)) continue;
    if (r.x <= right && left < r.x + r.w && r.y <= bottom && top < r.y + r.h) return &r;
  }
  return nullptr;
}

}  // namespace KS_EDITION_NS
