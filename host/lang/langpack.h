// Language-pack hooks called by the console layer.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// LoadImage calls this before recording and copying an upload; when the upload
// is the game's font sheet the pack writes its glyphs into `pixels` in place.
void PC_LangStampFontSheet(s32 x, s32 y, s32 w, s32 h, u16* pixels);
// The active pack's backgrounds folder, or null (always null in the Japanese
// edition). The answer is settled on the first call and kept.
const char* PC_LangPackBackgroundsDir();

// CdRead calls this after `count` sectors from `startSector` were copied to
// `destination`: the pack's dialogue file registered for that start sector,
// if any, replaces them.
void PC_LangDialogueFile(s32 startSector, s32 count, void* destination);

// Run once, at the first VSync.
void PC_LangPackVSyncHook();

// What the screens ask of the active pack (USA/Asia edition; the Japanese
// edition has none): whether it replaced the full-width item names with
// one-byte ones, a game string's replacement (the text itself when none),
// the packs found (directory and display names of 64 bytes each, at most
// `max`; the count), the active pack's directory name ("" when none), and
// the printer of a one-byte item name from a fixed-width name record.
int PC_LangItemNamesReplaced();
const char* PC_LangLiteral(const char* text);
int PC_LangPackList(char (*dirNames)[64], char (*displayNames)[64], int max);
const char* PC_LangPackName();
void PC_LangPrintItemName(int x, int y, int colour, const char* nameRecord, int columns);

}  // namespace KS_EDITION_NS
