// Language-pack hooks called by the console layer.
#pragma once

#include "base/edition.h"
#include "base/types.h"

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

// The printers offer each one-byte character here first: 1 when the pack
// drew the UTF-8 character at *cursor (moving *cursor past it), 0 when the
// game draws it. The game's glyph-map builder hands over its map, font and
// glyph count once; a pack's charmap may rewrite them, and the host's own
// text reads its glyphs from them (PC_LangTextGlyph).
int PC_LangDrawGlyph(const u8** cursor, int x, int y, int colour);
void PC_LangApplyCharmap(u8* glyphMap, u8 (*font)[9], int glyphCount);
// The held charmap payload ({count, records of 11 bytes}) and its size; null
// and 0 without one.
const u8* PC_LangCharmapRecords(u32* size);
// With pack font glyphs, the byte length of the UTF-8 character at `text`;
// otherwise 0 (the text window uses it for characters outside its columns).
int PC_LangUtf8Length(const u8* text);
// The terrain window's labels (10 of 12 bytes): the pack's terrain text
// replaces them when its size matches.
void PC_LangApplyTerrainText(u8* table, int size);

// VSync calls it every frame: the pack is loaded by the first frame.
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
