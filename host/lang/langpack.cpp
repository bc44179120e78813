// Default until language packs are built: no pack, the font sheet and the
// dialogue files are unchanged, and there is nothing to hook at the first VSync.
#include "host/lang/langpack.h"

namespace KS_EDITION_NS {

void PC_LangStampFontSheet(s32, s32, s32, s32, u16*) {}
void PC_LangDialogueFile(s32, s32, void*) {}

void PC_LangPackVSyncHook() {}
const char* PC_LangPackBackgroundsDir() { return nullptr; }

}  // namespace KS_EDITION_NS
