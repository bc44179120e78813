// Default until language packs are built: no pack, the font sheet and the
// dialogue files are unchanged, and there is nothing to hook at the first VSync.
#include "host/lang/langpack.h"

#include "host/lang/lang_glyphs.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

void PC_LangStampFontSheet(s32, s32, s32, s32, u16*) {}
void PC_LangDialogueFile(s32, s32, void*) {}

void PC_LangPackVSyncHook() {}

int PC_LangDrawGlyph(const u8**, int, int, int) { return 0; }
void PC_LangApplyCharmap(u8* glyphMap, u8 (*font)[9], int glyphCount) {
  gLangGameFont = {glyphMap, font, glyphCount};
}
const char* PC_LangPackBackgroundsDir() { return nullptr; }

int PC_LangItemNamesReplaced() { return 0; }
const char* PC_LangLiteral(const char* text) { return text; }
int PC_LangPackList(char (*)[64], char (*)[64], int) { return 0; }
const char* PC_LangPackName() { return ""; }
void PC_LangPrintItemName(int x, int y, int colour, const char* nameRecord, int columns) {
  // Without a pack the names are never one-byte; print what was given.
  char name[17] = {};
  for (int i = 0; i < 16 && nameRecord[i]; ++i) name[i] = nameRecord[i];
  PrintWindowText(x, y, columns, 0, colour, name);
}

}  // namespace KS_EDITION_NS
