// Default until HD packs are built: no source of HD images.
#include "host/present/hd_pack.h"

namespace KS_EDITION_NS {

s32 PC_HdAnySource() { return 0; }

}  // namespace KS_EDITION_NS
