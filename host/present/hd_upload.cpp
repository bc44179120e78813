// Default until HD packs are built: uploads are not registered.
#include "host/present/hd_upload.h"

namespace KS_EDITION_NS {

void PC_HdOnLoadImage(const RECT*, const u16*) {}

}  // namespace KS_EDITION_NS
