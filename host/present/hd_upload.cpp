// Defaults until HD packs are built: uploads are not registered, so there are
// no regions and the rasteriser never finds a replacement.
#include "host/present/hd_upload.h"

namespace KS_EDITION_NS {

void PC_HdOnLoadImage(const RECT*, const u16*) {}
s32 PC_HdRegionCount() { return 0; }
s32 PC_HdReplacementCount() { return 0; }
const char* PC_HdDumpDir() { return nullptr; }
const HdRegion* PC_HdRegionLookup(s32, s32, s32, s32, s32) { return nullptr; }
void PC_HdDumpTextured(s32, s32, s32, s32, s32, s32) {}

}  // namespace KS_EDITION_NS
