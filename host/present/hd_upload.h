// HD packs: uploaded pictures registered as regions, and the lookups through
// which the rasteriser samples their high-resolution replacements.
#pragma once

#include "editions/edition.h"
#include "host/gpu/gpu_types.h"

namespace KS_EDITION_NS {

// One distinct uploaded picture.
struct HdRegion {
  u64 hash;                // upload hash; also its image's file name
  s32 x, y, w, h;          // the upload's rectangle in video memory
  const u16* hdPixels;     // hdWidth x hdHeight console pixels, or null while none is loaded
  s32 hdWidth, hdHeight;
  s32 dumped;
  s32 live;                // the rectangle still holds the uploaded picture
  const char* sourceDir;   // folder its image was found in, or null
};

// Called by LoadImage after the copy (not during a trace replay); pixels are
// the caller's w x h words.
void PC_HdOnLoadImage(const RECT* rect, const u16* pixels);

s32 PC_HdRegionCount();
s32 PC_HdReplacementCount();
// The KS_HD_DUMP folder, or null.
const char* PC_HdDumpDir();
// The live, loaded region whose image stands for the texture box on `tpage`, or null.
const HdRegion* PC_HdRegionLookup(s32 tpage, s32 uMin, s32 uMax, s32 vMin, s32 vMax);
// Dumps the regions a textured primitive samples.
void PC_HdDumpTextured(s32 tpage, s32 clut, s32 uMin, s32 uMax, s32 vMin, s32 vMax);

}  // namespace KS_EDITION_NS
