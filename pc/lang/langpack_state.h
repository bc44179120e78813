// The language pack's loader and the data it holds for the hooks: the pack
// folder, the manifest reader, the strings.bin walk and the pack list. Only
// the USA/Asia edition loads packs; the Japanese edition has the manifest
// reader and the pack list alone.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "host/lang/lang_glyphs.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int MAX_TEXT_FILES = 200;
inline constexpr int LANG_GLYPH_ROWS = 9;
inline constexpr int LANG_WIDE_GLYPH_BYTES = 30;

// A game table that FIXED and PTR sections address, by section id.
struct LangFixedTable {
  const char* name;
  void* table;             // FIXED destination, or null
  std::size_t size;        // its bytes
  std::size_t recordSize;  // width of one name record in it
  const char** pointers;   // PTR destination, or null
  int entries;             // its entry count
};
// The 11 rows, ids 0..10 (10 is the terrain text, held for the battle hook).
const LangFixedTable* LangFixedTables();

struct LangLiteral {
  u64 key;
  const char* text;
};
struct LangTextFile {
  u32 lba;
  u32 size;
  const u8* bytes;
};
struct LangFontGlyph {
  u32 code;
  u8 rows[LANG_GLYPH_ROWS];
};
struct LangFont16Glyph {
  u32 code;
  u8 rows[LANG_WIDE_GLYPH_BYTES];
};

// Every held copy lives in blocks chained here until exit (or a reset); a
// copy that a later section replaces is released at once, so what is held
// follows what the pack finally says, not how many sections say it.
struct LangBlock {
  LangBlock* next;
  LangBlock* prev;
  std::size_t size;  // bytes after the header
};
// The largest PTR table (entries).
inline constexpr int kLangPtrEntriesMax = 101;

struct LangPackState {
  int loadTried;
  int packPresent;  // the manifest was accepted
  s32 manifestFormat;
  int itemNamesReplaced;
  char packName[64];  // empty unless the pack came from KS_LANG
  const u8* terrainText;
  u32 terrainTextSize;
  const u8* charmap;  // the whole charmap payload
  u32 charmapSize;
  const LangLiteral* literals;  // in file order
  int literalCount;
  const u32* literalIndex;  // literal positions sorted by key, then position
  const char* literalTexts;  // every literal's text, one block
  LangTextFile textFiles[MAX_TEXT_FILES];
  int textFileCount;
  int textFilesOverflowReported;
  const LangFontGlyph* font;
  int fontCount;
  const LangFont16Glyph* font16;
  int font16Count;
  const char* ptrTexts[4][kLangPtrEntriesMax];  // PTR rows 3..6: the pack's text each entry points at
  LangBlock* blocks;
};
extern LangPackState gLangPack;

// The pack folder into a 512-byte buffer: 1, or 0 with no pack configured or
// a KS_LANG / deploy folder that cannot name one (each refusal says why).
int PC_LangPackDir(char* path);
// Loads the pack once (USA/Asia edition); later calls return at once.
void PC_LangPackLoad();
// The walk of a whole strings.bin image already in memory (`path` names it
// in the messages); what the loader does after reading the file.
void PC_LangApplyStrings(const u8* data, std::size_t size, const char* path);
// 1 when <folder>/manifest.json is a pack of this game in a format this build
// reads; the format and the display name where asked. Quiet: no messages.
int PC_LangReadManifest(const char* folder, s32* format, char* name, int nameSize, int quiet);
// The value of "key": "value" in `text` into out (capacity `size`): 1, or 0
// when the key, its colon or its quotes are missing or the value is too long.
int PC_JsonStringField(const char* text, const char* key, char* out, int size);

// The glyph search shared by every glyph table (sorted by code, compared
// unsigned); null when the code is not there.
template <typename Entry>
const Entry* LangFindGlyph(const Entry* table, int count, u32 code) {
  int lo = 0, hi = table ? count - 1 : -1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const u32 at = table[mid].code;
    if (at == code) return &table[mid];
    if (at < code)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return nullptr;
}
const LangFontGlyph* PC_LangFontGlyph(u32 code);
const LangFont16Glyph* PC_LangFont16Glyph(u32 code);

// Bytes of every copy held now (the tests' measure of what a pack keeps).
std::size_t PC_LangHeldBytes();

// Drops every held copy and starts again from "not tried" (tests and fuzzing:
// the game tables a pack re-pointed must be set up again after it).
void PC_LangPackReset();
// The hooks' own caches (missing-glyph list, font-sheet message, backgrounds
// answer), dropped by the reset.
void PC_LangHookCachesReset();

}  // namespace KS_EDITION_NS
