// Default until the map camera exists: the camera line stays empty.
#include "host/diag/camera_osd.h"

namespace KS_EDITION_NS {

char gCamOsdText[kCamOsdTextSize];

void PC_FormatCameraOsd() { gCamOsdText[0] = '\0'; }

}  // namespace KS_EDITION_NS
