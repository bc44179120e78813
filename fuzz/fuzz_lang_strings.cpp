// strings.bin of any bytes through the language pack's walk and then through
// every hook that reads what it held: nothing is read or written outside its
// buffer, every name record and terrain label stays zero-terminated, and every
// re-pointed table entry is a text.
#define KS_EDITION_US 1
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/lang/lang_glyphs.h"
#include "host/lang/langpack.h"
#include "host/movie/movie_subs.h"
#include "logic/text/builtin_font.h"
#include "logic/text/text_tables.h"
#include "pc/lang/langpack_state.h"

using namespace us;

namespace {

void CheckRecords(const void* table, std::size_t size, std::size_t record) {
  const auto* b = static_cast<const std::uint8_t*>(table);
  for (std::size_t end = record; end <= size; end += record)
    if (b[end - 1] != 0) __builtin_trap();
}

void ResetTables() {
  SetUpStringTable();
  for (auto& p : gSpellDescriptions) p = "";
  for (auto& p : gItemDescriptions) p = "";
  for (auto& p : gItemDescriptions2) p = "";
  for (int m = 0; m < gPackSubtitleCount; ++m) std::free(gPackSubtitles[m].cues);
  gPackSubtitleCount = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<u8> file(data, data + size);  // exact-size buffer
  PC_LangPackReset();
  gLangPack.loadTried = 1;  // the bytes below are the pack; nothing is read from disk
  gLangPack.packPresent = 1;
  gLangPack.manifestFormat = size > 0 ? static_cast<s32>(data[size - 1] % 3) : 2;
  PC_LangApplyStrings(file.data(), file.size(), "fuzz/strings.bin");

  for (const LangFixedTable* t = LangFixedTables(); t != LangFixedTables() + 11; ++t) {
    if (t->table) CheckRecords(t->table, t->size, t->recordSize);
    for (int i = 0; t->pointers && i < t->entries; ++i)
      if (!t->pointers[i]) __builtin_trap();
  }
  // Literals: every held text answers for its own key, and the answer is a text.
  for (int i = 0; i < gLangPack.literalCount; ++i)
    if (!PC_LangLiteral(gLangPack.literals[i].text)) __builtin_trap();
  const char* quit = "QUIT";
  if (!PC_LangLiteral(quit)) __builtin_trap();

  u8 map[128] = {};
  u8 font[ks::kBuiltinFontSlots][ks::kGlyphRows] = {};
  PC_LangApplyCharmap(map, font, ks::kBuiltinFontSlots);
  for (u8 slot : map)
    if (slot >= ks::kBuiltinFontSlots || slot == 1 || slot == 128) __builtin_trap();

  std::vector<u16> sheet(64 * 96, 0x1234);
  PC_LangStampFontSheet(640, 256, 64, 96, sheet.data());
  std::vector<u16> shortSheet(64 * 20, 0);
  PC_LangStampFontSheet(640, 256, 64, 20, shortSheet.data());

  // The input's own bytes as printed text, at the screen's bottom edge too.
  std::vector<u8> text(data, data + (size < 64 ? size : 64));
  text.push_back(0);
  for (int y : {40, 247}) {
    const u8* cursor = text.data();
    while (*cursor) {
      const u8* before = cursor;
      if (!PC_LangDrawGlyph(&cursor, 600, y, 0)) ++cursor;
      if (cursor <= before || cursor > text.data() + text.size() - 1) __builtin_trap();
    }
  }
  for (std::size_t i = 0; i + 1 < text.size(); ++i) PC_LangUtf8Length(text.data() + i);

  // The search finds every code of a sorted table (the loader sorts nothing).
  const bool fontSorted = std::is_sorted(gLangPack.font, gLangPack.font + gLangPack.fontCount,
                                         [](const auto& a, const auto& b) { return a.code < b.code; });
  for (int i = 0; i < gLangPack.fontCount; ++i)
    if (!PC_LangTextGlyph(gLangPack.font[i].code) && fontSorted) __builtin_trap();
  const bool font16Sorted = std::is_sorted(gLangPack.font16, gLangPack.font16 + gLangPack.font16Count,
                                           [](const auto& a, const auto& b) { return a.code < b.code; });
  for (int i = 0; i < gLangPack.font16Count; ++i)
    if (!PC_LangWideTextGlyph(gLangPack.font16[i].code) && font16Sorted) __builtin_trap();
  for (int i = 0; i < gLangKromGlyphs.count; ++i) PC_LangKromGlyph(gLangKromGlyphs.records[i].code);

  std::vector<u8> read(3 * 2048, 0);
  for (int i = 0; i < gLangPack.textFileCount; ++i)
    PC_LangDialogueFile(static_cast<s32>(gLangPack.textFiles[i].lba), 3, read.data());

  u8 labels[120];
  PC_LangApplyTerrainText(labels, sizeof labels);
  if (gLangPack.terrainTextSize == sizeof labels) CheckRecords(labels, sizeof labels, 12);

  PC_LangPackReset();
  ResetTables();
  return 0;
}
