// What the graphics library asks of the layers above it, which fill these
// hooks where their calls are defined.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// Run by DrawOTag at the end of a frame: the camera line of the on-screen
// display (pc/diag).
extern void (*gDrawOTagCameraOsd)();  // PC_FormatCameraOsd

// The present (host/present): shows the display area x, y, w, h of a picture
// `stride` pixels wide and `rows` high; and the CPU count the raster threads
// are sized by.
extern void (*gGpuPresentFrame)(const u16* memory, s32 stride, s32 rows, s32 x, s32 y, s32 w, s32 h);  // PresentFrame
extern int (*gGpuCpuCount)();  // PC_GetCpuCount

// The language pack (pc/lang): its font sheet stamped over a LoadImage of
// the game's font, and its backgrounds folder (null without one), which needs
// the high-resolution video memory.
extern void (*gGpuStampFontSheet)(s32 x, s32 y, s32 w, s32 h, u16* pixels);  // PC_LangStampFontSheet
extern const char* (*gGpuLangBackgroundsDir)();                           // PC_LangPackBackgroundsDir

}  // namespace KS_EDITION_NS
