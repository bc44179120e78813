// The camera line of the on-screen display.
#pragma once

#include "base/edition.h"
#include "host/present/osd.h"  // gCamOsdText

namespace KS_EDITION_NS {

// Formats the camera line; DrawOTag calls it once per frame before the present.
void PC_FormatCameraOsd();

}  // namespace KS_EDITION_NS
