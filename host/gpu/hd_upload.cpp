// The upload hook and region table of HD packs, and the loader thread that
// decodes their images. Every distinct upload (by hash) with an image in a
// source folder becomes a region; the rasteriser samples a region's image in
// place of video memory while the region is live and loaded.
#include "host/gpu/hd_upload.h"

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/gpu/frame_hooks.h"
#include "host/gpu/hd_file.h"
#include "host/gpu/hd_pack.h"
#include "host/gpu/hires_vram.h"
#include "host/gpu/raster_pixel.h"
#include "host/platform/platform.h"
#include "host/platform/switches.h"
#include "host/platform/verbose.h"

namespace KS_EDITION_NS {

HdRegion gHdRegions[HD_MAX_REGIONS];
s32 gHdRegionCount;
s32 gHdReplacementCount;
s64 gHdHeldLimit = kHdHeldBytesMax;
HdUploadSettings gHdUpload = {0, nullptr, 0, -1, 0, 0, 0};

namespace {

// The loader: statically initialised and never destroyed, so that an exit
// from any frame finds them intact. Its lock also guards the regions' images,
// live flags and records against the thread, which releases retired images
// to make room for the one it has read.
struct HdLoader {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
  s32 started;
  HdRegion* stack[HD_MAX_REGIONS];  // last in, first out: the newest upload is shown next
  s32 count;
  s32 busy;  // the thread is loading a region it popped
  HdRegion* reading;  // that region, or null
  s64 heldBytes;  // of every published image
  s64 uploads;    // uploads so far: the order in which regions were live
};
HdLoader gHdLoader;

struct Locked {
  Locked() { pthread_mutex_lock(&gHdLoader.mutex); }
  ~Locked() { pthread_mutex_unlock(&gHdLoader.mutex); }
};

void ReadDumpSwitches() {
  if (gHdUpload.dumpRead) return;
  gHdUpload.dumpRead = 1;
  gHdUpload.dumpDir = ks::EnvNonEmpty("KS_HD_DUMP") ? ks::EnvValue("KS_HD_DUMP") : nullptr;  // empty: none
  gHdUpload.raw = ks::EnvValue("KS_HD_RAW") != nullptr;
}

s64 ImageBytes(s64 w, s64 h) { return w * h * 2; }

// Locked: the region's image goes back to the system.
void DropImage(HdRegion* r) {
  const u16* pixels = r->hdPixels.load(std::memory_order_relaxed);
  if (!pixels) return;
  r->hdPixels.store(nullptr, std::memory_order_relaxed);
  gHdLoader.heldBytes -= ImageBytes(r->hdWidth, r->hdHeight);
  PC_HdReleasePixels(pixels, r->hdWidth, r->hdHeight);
  r->hdWidth = r->hdHeight = 0;
}

// Locked: the bytes that releasing every retired image would free.
s64 RetiredBytes(const HdRegion* keep) {
  s64 bytes = 0;
  for (s32 i = 0; i < gHdRegionCount; i++) {
    const HdRegion& r = gHdRegions[i];
    if (&r != keep && !r.live && r.hdPixels.load(std::memory_order_relaxed)) bytes += ImageBytes(r.hdWidth, r.hdHeight);
  }
  return bytes;
}

// Locked: room for `bytes` more under the bound, made by releasing retired
// images, the longest retired first; false when even that is not enough
// (live images are never released).
bool MakeRoom(s64 bytes, const HdRegion* keep) {
  if (gHdLoader.heldBytes + bytes <= gHdHeldLimit) return true;
  if (!gHdUpload.boundWarned) {
    gHdUpload.boundWarned = 1;
    fprintf(stderr, "[HD] decoded images reached %lld MiB -- releasing retired images first\n",
            static_cast<long long>(gHdHeldLimit >> 20));
  }
  if (gHdLoader.heldBytes - RetiredBytes(keep) + bytes > gHdHeldLimit) return false;
  while (gHdLoader.heldBytes + bytes > gHdHeldLimit) {
    HdRegion* oldest = nullptr;
    for (s32 i = 0; i < gHdRegionCount; i++) {
      HdRegion& r = gHdRegions[i];
      if (&r == keep || r.live || !r.hdPixels.load(std::memory_order_relaxed)) continue;
      if (!oldest || r.lastLive < oldest->lastLive) oldest = &r;
    }
    DropImage(oldest);
  }
  return true;
}

// Locked: gives the region its image when the bound has room for it;
// otherwise the image goes back and the region remembers its size, to be
// read again once it fits.
bool Publish(HdRegion* region, const u16* pixels, int w, int h) {
  if (!MakeRoom(ImageBytes(w, h), region)) {
    PC_HdReleasePixels(pixels, w, h);
    region->wantBytes = ImageBytes(w, h);
    return false;
  }
  region->wantBytes = 0;
  region->hdWidth = w;
  region->hdHeight = h;
  region->hdPixels.store(pixels, std::memory_order_release);
  gHdLoader.heldBytes += ImageBytes(w, h);
  return true;
}

void PrintReplaced(u64 hash, s32 x, s32 y, s32 w, s32 h, s32 hdW, s32 hdH, const char* dir, const char* how) {
  fprintf(stderr, "[HD] REPLACED %016llx rect=(%d,%d) %dx%dw hd=%dx%d src=%s (%s)\n",
          static_cast<unsigned long long>(hash), x, y, w, h, hdW, hdH, dir, how);
}

// Locked: queues the region for the loader thread; false when it must be
// loaded here (the thread cannot be started, or the stack is full).
bool QueueLoad(HdRegion* region) {
  if (!gHdLoader.started) {
    pthread_attr_t attr;
    pthread_t thread;
    if (pthread_attr_init(&attr) == 0) {
      pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
      if (pthread_create(&thread, &attr, PC_HdLoaderThread, nullptr) == 0) gHdLoader.started = 1;
      pthread_attr_destroy(&attr);
    }
  }
  if (!gHdLoader.started || gHdLoader.count >= HD_MAX_REGIONS) return false;
  region->loading = 1;
  gHdLoader.stack[gHdLoader.count++] = region;
  pthread_cond_signal(&gHdLoader.cond);
  return true;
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

// Locked: a record for a new region, past the last one while there is room,
// else the longest-retired region's (its image released, or its place in the
// loader's queue given up); null when every region is live or being read.
HdRegion* TakeRecord() {
  if (gHdRegionCount < HD_MAX_REGIONS) return &gHdRegions[gHdRegionCount++];
  HdRegion* oldest = nullptr;
  for (HdRegion& r : gHdRegions) {
    if (r.live || &r == gHdLoader.reading) continue;
    if (!oldest || r.lastLive < oldest->lastLive) oldest = &r;
  }
  if (!oldest) return nullptr;
  if (oldest->loading) {
    HdRegion** end = gHdLoader.stack + gHdLoader.count;
    std::remove(gHdLoader.stack, end, oldest);
    gHdLoader.count--;
  }
  DropImage(oldest);
  if (oldest->sourceDir) gHdReplacementCount--;
  return oldest;
}

void FillRecord(HdRegion* r, u64 hash, s32 x, s32 y, s32 w, s32 h, const char* folder) {
  r->hash = hash;
  r->x = x, r->y = y, r->w = w, r->h = h;
  r->hdPixels.store(nullptr, std::memory_order_relaxed);
  r->hdWidth = r->hdHeight = 0;
  r->dumped.store(0, std::memory_order_relaxed);
  r->live = 0;
  r->sourceDir = folder;
  r->loading = r->failed = 0;
  r->lastLive = 0;
  r->wantBytes = 0;
  if (folder) gHdReplacementCount++;
}

// Locked: whether the region's image should be read now: it has one, not
// loaded, not being loaded, not failed, and (when it did not fit before) the
// bound has room for it now.
bool WantsImage(const HdRegion* r) {
  if (!r->sourceDir || r->failed || r->loading || r->hdPixels.load(std::memory_order_relaxed)) return false;
  return r->wantBytes == 0 || gHdLoader.heldBytes - RetiredBytes(r) + r->wantBytes <= gHdHeldLimit;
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
  bool fresh = false;  // the current region was made by this upload
  const bool packEnabled = PC_HdPackEnabled();
  const char* langDir = gGpuLangBackgroundsDir();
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
    if (!current) {
      const char* folder = FindImageFolder(hash, langDir, packEnabled);
      if (folder) {
        if (gHdUpload.sync < 0) gHdUpload.sync = ks::EnvSwitch("KS_HD_SYNC") ? 1 : 0;
        PC_Verbose();  // settled here, before the loader thread reads it
      }
      // Read at once: a region whose image fails to load is kept only for dumps.
      const u16* image = nullptr;
      int iw = 0, ih = 0;
      if (folder && gHdUpload.sync) {
        image = PC_HdLoadImage(folder, hash, &iw, &ih);
        if (!image) folder = nullptr;
      }
      if (folder || dumping) {
        Locked lock;
        current = TakeRecord();
        if (current) {
          FillRecord(current, hash, x, y, w, h, folder);
          fresh = true;
          if (image && Publish(current, image, iw, ih) && PC_Verbose())
            PrintReplaced(hash, x, y, w, h, iw, ih, folder, "sync");
          image = nullptr;
        } else if (!gHdUpload.capWarned) {
          gHdUpload.capWarned = 1;
          fprintf(stderr, "[HD] region cap %d hit -- raise HD_MAX_REGIONS\n", HD_MAX_REGIONS);
        }
      }
      if (image) PC_HdReleasePixels(image, iw, ih);
      if (fresh && dumping && gHdUpload.raw) PC_HdDumpRaw(rect, pixels, hash);
    }
  }
  HdRegion* loadHere = nullptr;
  {
    // Any upload retires the regions whose pictures it overwrites.
    Locked lock;
    const s64 upload = ++gHdLoader.uploads;
    for (s32 i = 0; i < gHdRegionCount; i++) {
      HdRegion& r = gHdRegions[i];
      if (&r != current && Overlaps(r, x, y, w, h)) r.live = 0;
    }
    if (current) {
      current->live = 1;
      current->lastLive = upload;
      // A new region's image, or one released while the region was retired.
      if (WantsImage(current) && (gHdUpload.sync || !QueueLoad(current))) loadHere = current;
    }
  }
  if (loadHere) {
    // On this thread: a released image read again in synchronous mode, or
    // the loader thread cannot take it.
    int iw = 0, ih = 0;
    const u16* image = PC_HdLoadImage(loadHere->sourceDir, loadHere->hash, &iw, &ih);
    Locked lock;
    if (!image)
      loadHere->failed = 1;
    else
      Publish(loadHere, image, iw, ih);
  }
}

void* PC_HdLoaderThread(void*) {
  for (;;) {
    pthread_mutex_lock(&gHdLoader.mutex);
    gHdLoader.busy = 0;
    while (gHdLoader.count == 0) pthread_cond_wait(&gHdLoader.cond, &gHdLoader.mutex);
    HdRegion* r = gHdLoader.stack[--gHdLoader.count];
    gHdLoader.busy = 1;
    gHdLoader.reading = r;
    // A loading region's record, hash and folder stay as they are.
    const u64 hash = r->hash;
    const char* dir = r->sourceDir;
    pthread_mutex_unlock(&gHdLoader.mutex);
    int w = 0, h = 0;
    const u16* image = PC_HdLoadImage(dir, hash, &w, &h);
    pthread_mutex_lock(&gHdLoader.mutex);
    gHdLoader.reading = nullptr;
    r->loading = 0;
    if (!image) r->failed = 1;
    const bool kept = image && Publish(r, image, w, h);
    const s32 x = r->x, y = r->y, rw = r->w, rh = r->h;
    pthread_mutex_unlock(&gHdLoader.mutex);
    if (kept && PC_Verbose()) PrintReplaced(hash, x, y, rw, rh, w, h, dir, "async");
    if (!image)
      fprintf(stderr, "[HD] async load FAILED %016llx (file vanished or bad?)\n", static_cast<unsigned long long>(hash));
  }
  return nullptr;
}

s32 PC_HdLoaderPending() {
  Locked lock;
  return gHdLoader.count + gHdLoader.busy;
}

s64 PC_HdHeldBytes() {
  Locked lock;
  return gHdLoader.heldBytes;
}

void PC_HdForgetRegions() {
  Locked lock;
  for (HdRegion& r : gHdRegions) {
    DropImage(&r);
    FillRecord(&r, 0, 0, 0, 0, 0, nullptr);
  }
  gHdRegionCount = 0;
  gHdReplacementCount = 0;
  gHdLoader.heldBytes = 0;
}

const HdRegion* PC_HdRegionLookup(s32 tpage, s32 uMin, s32 uMax, s32 vMin, s32 vMax) {
  s32 pageX, pageY, mode;
  PC_DecodeTPage(tpage, &pageX, &pageY, &mode);
  if (mode != 1 || gHdRegionCount == 0) return nullptr;  // only 8-bit pages are replaced
  const s32 left = pageX + uMin / 2, right = pageX + uMax / 2, top = pageY + vMin, bottom = pageY + vMax;
  const char* langDir = gGpuLangBackgroundsDir();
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
