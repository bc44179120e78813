// HD packs: uploaded pictures registered as regions, their high-resolution
// images loaded on a background thread, and the lookups through which the
// rasteriser samples them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>

#include "base/edition.h"
#include "host/gpu/gpu_types.h"

namespace KS_EDITION_NS {

inline constexpr int HD_MAX_REGIONS = 512;
inline constexpr int kHdMaxSide = 8192;             // an HD image's width or height
inline constexpr s64 kHdMaxPixels = 0x2000000;      // and their product
inline constexpr int kHdImagePathSize = 1088;
inline constexpr int kHdDumpPathSize = 600;
// The bytes of decoded images held at once (docs/hd-packs.md).
inline constexpr s64 kHdHeldBytesMax = s64{256} << 20;

// One distinct uploaded picture. A record stays where it is while its region
// lives; once the table is full, the record of a retired region (oldest
// first) is taken for a new picture.
struct HdRegion {
  u64 hash;                // upload hash; also its image's file name
  s32 x, y, w, h;          // the first upload's rectangle in video memory
  // hdWidth x hdHeight console pixels, or null while none is loaded. Stored
  // with release after the size, loaded with acquire before it is read. Only
  // a retired region's image is released (the drawing threads sample live
  // regions only, and liveness changes only at an upload, never while they
  // draw).
  std::atomic<const u16*> hdPixels;
  s32 hdWidth, hdHeight;
  std::atomic<s32> dumped;  // claimed by exchange: one dump per region
  s32 live;                 // the rectangle still holds the uploaded picture
  const char* sourceDir;    // folder its image was found in, or null
  // Under the loader's lock:
  s32 loading;     // queued for the loader thread or being read by it
  s32 failed;      // its image could not be read: never tried again
  s64 lastLive;    // the upload that last made it live: retired regions go oldest first
  s64 wantBytes;   // an image read but not kept (the bound was full): its size
};

extern HdRegion gHdRegions[HD_MAX_REGIONS];
extern s32 gHdRegionCount;
extern s32 gHdReplacementCount;  // regions for which an image file was found
// The bound of decoded image bytes held at once (kHdHeldBytesMax; tests lower it).
extern s64 gHdHeldLimit;

// Switches read once, and the one-time flags of this module.
struct HdUploadSettings {
  s32 dumpRead;
  const char* dumpDir;  // KS_HD_DUMP (any value, even empty, counts), or null
  s32 raw;              // KS_HD_RAW set
  s32 sync;             // KS_HD_SYNC: -1 not read, 0 asynchronous, 1 synchronous
  s32 capWarned;
  s32 dumpDirMade;
  s32 boundWarned;
};
extern HdUploadSettings gHdUpload;

// Called by LoadImage after the copy (not during a trace replay); pixels are
// the caller's w x h words.
void PC_HdOnLoadImage(const RECT* rect, const u16* pixels);

// The upload hash: FNV-1a over 16-bit words.
u64 PC_HdUploadHash(const u16* pixels, s64 count);

inline s32 PC_HdRegionCount() { return gHdRegionCount; }
inline s32 PC_HdReplacementCount() { return gHdReplacementCount; }
// The KS_HD_DUMP folder, or null.
const char* PC_HdDumpDir();
// The live, loaded region whose image stands for the texture box on `tpage`, or null.
const HdRegion* PC_HdRegionLookup(s32 tpage, s32 uMin, s32 uMax, s32 vMin, s32 vMax);
// Dumps the regions a textured primitive samples, each once.
void PC_HdDumpTextured(s32 tpage, s32 clut, s32 uMin, s32 uMax, s32 vMin, s32 vMax);
// With KS_HD_RAW: the upload's words as they were passed, in "<hash>_<w>x<h>.raw".
void PC_HdDumpRaw(const RECT* rect, const u16* pixels, u64 hash);
// Writes one region as a PPM picture decoded with the colour mode and CLUT word.
void PC_HdDumpRegion(HdRegion* region, s32 mode, s32 clut);

// 1 when the hash's ".webp" or ".hdi" file exists in `dir`.
int PC_HdImageExists(const char* dir, u64 hash);
// Read one image file into a new block (malloc) of width x height RGBA words
// (R in the low byte); null on any failure, sizes written only on success.
u32* PC_HdReadWebp(const char* dir, u64 hash, int* width, int* height);
u32* PC_HdReadHdi(const char* dir, u64 hash, int* width, int* height);
// The readers' parts that work on bytes already read (the fuzzers drive them).
u32* PC_HdDecodeWebp(const u8* data, size_t size, int* width, int* height);
u32* PC_HdReadHdiStream(std::FILE* f, size_t fileSize, int* width, int* height);
// The largest .webp file that is read; a legitimate image of the largest size
// never needs more.
inline constexpr s64 kHdWebpMaxBytes = kHdMaxPixels * 4 + (1 << 20);
// RGBA words to a new block (malloc) of console pixels: alpha below 128 is
// transparent (0), opaque black becomes 0x0421; null when memory runs out.
u16* PC_HdConvertRgba(const u32* rgba, s32 count);

// Bytes of decoded images held now.
s64 PC_HdHeldBytes();
// Releases every region's image and empties the table (tests; the loader
// must be idle).
void PC_HdForgetRegions();

// The hash's image from `dir` (".webp" first, then ".hdi") as console pixels
// in a block of PC_HdAllocatePixels; null on any failure. Nothing of the
// files or of an RGBA copy stays allocated.
const u16* PC_HdLoadImage(const char* dir, u64 hash, int* width, int* height);
// Pixel blocks straight from the system: a released image gives its memory
// back at once.
u16* PC_HdAllocatePixels(int width, int height);
void PC_HdReleasePixels(const u16* pixels, int width, int height);
// PC_HdConvertRgba into a block of `count` pixels the caller has.
void PC_HdConvertRgbaInto(const u32* rgba, s64 count, u16* out);

// Regions queued for the loader thread or being loaded by it (0 once it has
// finished everything asked and its messages are out).
s32 PC_HdLoaderPending();
// Body of the loader thread.
void* PC_HdLoaderThread(void*);

}  // namespace KS_EDITION_NS
