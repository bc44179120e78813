// Default until subtitle rendering lands: cues are not drawn.
#include "host/present/subtitle_draw.h"

namespace KS_EDITION_NS {

void PC_PresentDrawCue(const SubtitleCue*, int, int) {}

}  // namespace KS_EDITION_NS
