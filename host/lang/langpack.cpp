// Default until language packs are built: no pack, the font sheet is unchanged.
#include "host/lang/langpack.h"

namespace KS_EDITION_NS {

void PC_LangStampFontSheet(s32, s32, s32, s32, u16*) {}

}  // namespace KS_EDITION_NS
