#include "host/movie/hd_video.h"

namespace KS_EDITION_NS {

// Default until HD movies land: none is ever open.
void PC_HdVideoClose() {}

}  // namespace KS_EDITION_NS
