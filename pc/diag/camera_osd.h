// The camera line of the on-screen display.
#pragma once

#include "base/edition.h"

namespace KS_EDITION_NS {

inline constexpr int kCamOsdTextSize = 96;
extern char gCamOsdText[kCamOsdTextSize];  // NUL-terminated; the present draws it

// Formats the camera line; DrawOTag calls it once per frame before the present.
void PC_FormatCameraOsd();

}  // namespace KS_EDITION_NS
