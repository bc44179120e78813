// Language packs: finding the pack, checking its manifest, walking strings.bin
// once and the pack list of the options overlay. FIXED and PTR sections change
// the game's tables at load time; everything else is held for the hooks.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/lang/langpack.h"
#include "host/movie/movie_subs.h"
#include "host/platform/deploy_dir.h"
#include "host/platform/platform.h"
#include "host/platform/verbose.h"
#include "logic/text/text_tables.h"
#include "pc/lang/langpack_state.h"
#include "pc/lang/strings_format.h"

namespace KS_EDITION_NS {

// Every piece of loaded pack data, plus the list of held blocks that owns its memory.
// PC_LangPackReset frees and clears it all.
LangPackState gLangPack;

namespace {

// 400 + "/langpacks/" (11) + 64 = 475 characters, within kFolderMax, so a folder built from parts
// within these limits is never cut short.
constexpr std::size_t kDeployDirMax = 400;  // "%.400s/langpacks/%.64s"
constexpr std::size_t kPackNameMax = 64;
constexpr std::size_t kFolderMax = 511;
// Only this many bytes of manifest.json are read, with one more for the terminator.
constexpr int kManifestBytes = 2047;

// Indexed by section id. Rows with a table and a record size take FIXED sections (bytes copied in
// place). Rows with pointers take PTR sections (entries re-pointed), and these are ids 3..6, which
// ApplyPtr relies on for ptrTexts[id - 3]. terrainText has neither and is held by ApplyFixed.
const LangFixedTable kFixedTables[ks::kLangFixedRows] = {
    {"gCharacterNames", gCharacterNames, sizeof gCharacterNames, CHARACTER_NAME_SIZE, nullptr, 0},
    {"gItemNamesSjis", gItemNamesSjis, sizeof gItemNamesSjis, ITEM_NAME_SJIS_SIZE, nullptr, 0},
    {"gSpellNames", gSpellNames, sizeof gSpellNames, SPELL_NAME_SIZE, nullptr, 0},
    {"gStringTable", nullptr, 0, 0, gStringTable.data(), STRING_TEXT_ENTRIES},
    {"gSpellDescriptions", nullptr, 0, 0, gSpellDescriptions.data(), SPELL_NAME_COUNT},
    {"gItemDescriptions", nullptr, 0, 0, gItemDescriptions.data(), ITEM_NAME_SJIS_COUNT},
    {"gItemDescriptions2", nullptr, 0, 0, gItemDescriptions2.data(), ITEM_NAME_SJIS_COUNT},
    {"gUnitTypeNames", gUnitTypeNames, sizeof gUnitTypeNames, UNIT_TYPE_NAME_SIZE, nullptr, 0},
    {"gItemNames", gItemNames, sizeof gItemNames, ITEM_NAME_SIZE, nullptr, 0},
    {"gClassAdvancementNames", gClassAdvancementNames, sizeof gClassAdvancementNames, CLASS_NAME_SIZE, nullptr, 0},
    {"terrainText", nullptr, 0, 0, nullptr, 0},
};

u32 Le32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }
u16 ReadU16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }
u64 ReadU64(const u8* p) { return Le32(p) | static_cast<u64>(Le32(p + 4)) << 32; }

// A held block that lives until exit or until Release; null when memory
// runs out.
void* Hold(std::size_t size) {
  // The header goes in front of the caller's bytes, and the block is linked at the head of
  // gLangPack.blocks. Its size is kept for PC_LangHeldBytes. Every pointer later passed to Release
  // must come from here.
  auto* block = static_cast<LangBlock*>(std::malloc(sizeof(LangBlock) + size));
  if (!block) return nullptr;
  block->next = gLangPack.blocks;
  block->prev = nullptr;
  block->size = size;
  if (gLangPack.blocks) gLangPack.blocks->prev = block;
  gLangPack.blocks = block;
  return block + 1;
}

// Frees a held copy that a later section has replaced (null: nothing).
void Release(const void* held) {
  if (!held) return;
  // Recovers the header just before the caller's bytes and unlinks it from either neighbour or
  // from the list head.
  auto* block = static_cast<LangBlock*>(const_cast<void*>(held)) - 1;
  if (block->prev)
    block->prev->next = block->next;
  else
    gLangPack.blocks = block->next;
  if (block->next) block->next->prev = block->prev;
  std::free(block);
}

const u8* HoldCopy(const u8* bytes, std::size_t size) {
  auto* out = static_cast<u8*>(Hold(size));
  if (out && size) std::memcpy(out, bytes, size);
  return out;
}

// A terminated copy of `size` text bytes.
const char* HoldText(const u8* bytes, std::size_t size) {
  // One byte more than the text, for the terminator.
  auto* out = static_cast<char*>(Hold(size + 1));
  if (!out) return nullptr;
  if (size) std::memcpy(out, bytes, size);
  out[size] = '\0';
  return out;
}

// Refuses separators and a leading dot, so a KS_LANG such as ".." or "a/b" cannot name a folder
// outside langpacks.
bool PlainName(const char* name) { return !std::strchr(name, '/') && !std::strchr(name, '\\') && name[0] != '.'; }

// <deploy>/langpacks/<name>, refused (false) rather than cut short.
bool PackFolder(const char* deploy, const char* name, char* out) {
  if (std::strlen(deploy) > kDeployDirMax || std::strlen(name) > kPackNameMax) return false;
  std::snprintf(out, kFolderMax + 1, "%s/langpacks/%s", deploy, name);
  return true;
}

// The signed decimal after the colon: white space, a sign, digits; held to
// the 32-bit range.
s32 ReadSignedNumber(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long long v = 0;
  // The accumulation is capped at 2^32 so no digit string can overflow. Afterwards the value is
  // clamped to s32: for example, "-99999999999" becomes -4294967296 and then INT32_MIN.
  for (; *p >= '0' && *p <= '9'; ++p) v = std::min(v * 10 + (*p - '0'), 1LL << 32);
  if (negative) v = -v;
  return static_cast<s32>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// 1 with the manifest's "format" value; 0 when the key or its colon is missing.
int ManifestFormat(const char* text, s32* format) {
  // Takes the first "format" anywhere in the text; key + 8 steps past the eight characters of the
  // quoted key to look for the colon.
  const char* key = std::strstr(text, "\"format\"");
  const char* colon = key ? std::strchr(key + 8, ':') : nullptr;
  if (!colon) return 0;
  *format = ReadSignedNumber(colon + 1);
  return 1;
}

// terrainText is only held here: PC_LangApplyTerrainText copies it into the battle table later,
// and a later section releases and replaces it. Other FIXED sections must match the table's size
// exactly and are copied straight over the game's table.
void ApplyFixed(u32 id, const u8* payload, u32 n, bool* itemNamesApplied) {
  if (id == static_cast<u32>(ks::kLangTerrainTextId)) {
    const u8* copy = HoldCopy(payload, n);
    if (!copy) return;
    Release(gLangPack.terrainText);
    gLangPack.terrainText = copy;
    gLangPack.terrainTextSize = n;
    if (PC_Verbose()) std::fprintf(stderr, "[lang] %-18s %5u B held for the battle hook\n", "terrainText", n);
    return;
  }
  if (id >= static_cast<u32>(ks::kLangFixedRows) || !kFixedTables[id].table) {
    std::fprintf(stderr, "[lang] bad FIXED id %d\n", static_cast<int>(id));
    return;
  }
  const LangFixedTable& row = kFixedTables[id];
  if (n != row.size) {
    std::fprintf(stderr, "[lang] %s: pack has %u B, the table is %zu B -- skipped (rebuild the pack)\n", row.name, n,
                 row.size);
    return;
  }
  auto* table = static_cast<u8*>(row.table);
  std::memcpy(table, payload, n);
  // The tables are read as zero-terminated records: each keeps its last byte zero.
  for (std::size_t end = row.recordSize; end <= n; end += row.recordSize) table[end - 1] = 0;
  // Only row 1, gItemNamesSjis, marks the item names as replaced.
  if (id == 1) *itemNamesApplied = true;
  if (PC_Verbose()) std::fprintf(stderr, "[lang] %-18s %5u B replaced\n", row.name, n);
}

// The payload is a u32 count followed by records of u16 index, u16 length and the text. Indexes at
// or past the row's entry count are ignored, and the walk stops at the first record whose text
// runs past the payload.
void ApplyPtr(u32 id, const u8* payload, u32 n) {
  if (id >= static_cast<u32>(ks::kLangFixedRows) || !kFixedTables[id].pointers) {
    std::fprintf(stderr, "[lang] bad PTR id %d\n", static_cast<int>(id));
    return;
  }
  if (n < 4) return;
  const LangFixedTable& row = kFixedTables[id];
  const u32 count = Le32(payload);
  // A later record for an entry replaces an earlier one: only the last of
  // each entry is copied, so a section of many records costs no more memory
  // than one of a record per entry.
  u32 last[kLangPtrEntriesMax];
  std::fill(last, last + kLangPtrEntriesMax, 0u);  // 0: no record (records start at 4)
  u32 pos = 4;
  for (u32 done = 0; done < count && n - pos >= 4; ++done) {
    const u16 index = ReadU16(payload + pos);
    const u16 length = ReadU16(payload + pos + 2);
    if (length > n - pos - 4) break;
    if (index < row.entries) last[index] = pos;
    // For example, index 2 at pos 4 with length 3 and again at pos 11 with length 5 leaves last[2]
    // = 11, so only the 5-byte text is copied.
    pos += 4 + length;
  }
  // Only ids 3..6 have pointers, so this is slot 0..3 of the held copies.
  const char** held = gLangPack.ptrTexts[id - 3];
  u32 repointed = 0;  // the section's count is only what it claims
  for (int index = 0; index < row.entries; ++index) {
    if (!last[index]) continue;
    const char* text = HoldText(payload + last[index] + 4, ReadU16(payload + last[index] + 2));
    if (!text) continue;
    // The previous held copy for this entry is freed only after the new one exists. An entry
    // without a record keeps whatever it pointed to.
    Release(held[index]);
    held[index] = text;
    row.pointers[index] = text;
    ++repointed;
  }
  if (PC_Verbose()) std::fprintf(stderr, "[lang] %-18s %5u entries re-pointed\n", row.name, repointed);
}

// The id is the sector where the dialogue file starts. The payload is a u32 size and then the
// file's bytes. Files are appended in section order, so for a repeated sector PC_LangDialogueFile
// uses the first one.
void ApplyTextFile(u32 lba, const u8* payload, u32 n) {
  if (n < 4) return;
  const u32 size = Le32(payload);
  if (size > n - 4) return;
  if (gLangPack.textFileCount >= MAX_TEXT_FILES) {
    if (!gLangPack.textFilesOverflowReported) {
      gLangPack.textFilesOverflowReported = 1;
      std::fprintf(stderr, "[lang] more than %d text files -- raise MAX_TEXT_FILES\n", MAX_TEXT_FILES);
    }
    return;
  }
  const u8* copy = HoldCopy(payload + 4, size);
  if (!copy) return;
  gLangPack.textFiles[gLangPack.textFileCount++] = {lba, size, copy};
}

// The three glyph tables share one scheme; `codeBytes` is 2 for the krom table.
u8* RowsOf(LangFontGlyph& g) { return g.rows; }
u8* RowsOf(LangFont16Glyph& g) { return g.rows; }
u8* RowsOf(LangKromRecord& g) { return g.glyph; }

// The payload is a u32 count and then records of `record` bytes: a little-endian code of codeBytes
// bytes followed by the rows. Each entry's row field must hold record - codeBytes bytes. A count
// of 0 still gives a non-null empty table when memory is available, so it replaces the earlier
// one.
template <typename Entry>
const Entry* LoadGlyphs(const u8* payload, u32 n, std::size_t record, int codeBytes, const char* truncated,
                        const char* loaded, int* count) {
  if (n < 4) return nullptr;
  const u32 glyphs = Le32(payload);
  // The division keeps a huge count from wrapping a multiplication.
  if ((n - 4) / record < glyphs) {
    std::fprintf(stderr, truncated, glyphs, n);
    return nullptr;
  }
  auto* table = static_cast<Entry*>(Hold(sizeof(Entry) * glyphs));
  if (!table) return nullptr;
  const u8* r = payload + 4;
  for (u32 i = 0; i < glyphs; ++i, r += record) {
    table[i].code = static_cast<decltype(table[i].code)>(codeBytes == 2 ? ReadU16(r) : Le32(r));
    std::memcpy(RowsOf(table[i]), r + codeBytes, record - static_cast<std::size_t>(codeBytes));
  }
  *count = static_cast<int>(glyphs);
  if (PC_Verbose()) std::fprintf(stderr, loaded, static_cast<int>(glyphs));
  return table;
}

// Held raw and checked each time it is used, by CharmapRecords in the hooks.
void ApplyCharmap(const u8* payload, u32 n) {
  const u8* copy = HoldCopy(payload, n);
  if (!copy) return;
  Release(gLangPack.charmap);
  gLangPack.charmap = copy;
  gLangPack.charmapSize = n;
  if (PC_Verbose())
    std::fprintf(stderr, "[lang] charmap: %u record(s) held for the text hook\n", n < 4 ? 0u : Le32(payload));
}

// Records are a u64 key, a u16 length and the text, so each record header is 10 bytes. The count
// is first checked against the minimum record size.
void ApplyLiterals(const u8* payload, u32 n) {
  if (n < 4) return;
  const u32 count = Le32(payload);
  if ((n - 4) / ks::kLangLiteralMinRecord < count) {
    std::fprintf(stderr, "[lang] literal section truncated (%u records, %u B) -- skipped\n", count, n);
    return;
  }
  // First the records that are whole and the bytes of their texts, so that
  // the texts share one block (a block each cost several times the record).
  u32 whole = 0;
  std::size_t textBytes = 0;
  // The first pass counts the whole records and the text bytes, each with its terminator. For
  // example, lengths 3 and 5 give records at 4 and 17, the next at 32, and 10 text bytes.
  for (u32 pos = 4; whole < count && n - pos >= ks::kLangLiteralMinRecord; ++whole) {
    const u16 length = ReadU16(payload + pos + 8);
    if (length > n - pos - 10) break;
    textBytes += length + 1u;
    pos += 10 + length;
  }
  auto* table = static_cast<LangLiteral*>(Hold(sizeof(LangLiteral) * whole));
  auto* index = static_cast<u32*>(Hold(sizeof(u32) * whole));
  auto* texts = static_cast<char*>(Hold(textBytes));
  // All three blocks or none: Release ignores null, and the literals already loaded stay in place.
  if (!table || !index || !texts) {
    Release(table);
    Release(index);
    Release(texts);
    return;
  }
  u32 stored = 0;
  char* text = texts;
  for (u32 pos = 4; stored < whole; ++stored) {
    const u16 length = ReadU16(payload + pos + 8);
    std::memcpy(text, payload + pos + 10, length);
    text[length] = '\0';
    table[stored] = {ReadU64(payload + pos), text};
    index[stored] = stored;
    text += length + 1;
    pos += 10 + length;
  }
  // The index finds the first literal of a key in file order, as a scan would.
  std::sort(index, index + stored,
            [table](u32 a, u32 b) { return table[a].key != table[b].key ? table[a].key < table[b].key : a < b; });
  Release(gLangPack.literals);
  Release(gLangPack.literalIndex);
  Release(gLangPack.literalTexts);
  gLangPack.literals = table;
  gLangPack.literalIndex = index;
  gLangPack.literalTexts = texts;
  gLangPack.literalCount = static_cast<int>(stored);
  if (PC_Verbose()) std::fprintf(stderr, "[lang] %d code literal(s) replaced\n", static_cast<int>(stored));
}

// A font, font16 or krom section replaces its table only when it loads. A failed one leaves the
// previous table in use.
void ApplySection(u32 type, u32 id, const u8* payload, u32 n, bool* itemNamesApplied) {
  switch (type) {
    case ks::kLangFixed: ApplyFixed(id, payload, n, itemNamesApplied); break;
    case ks::kLangPtr: ApplyPtr(id, payload, n); break;
    case ks::kLangTextFile: ApplyTextFile(id, payload, n); break;
    case ks::kLangFont: {
      int count = 0;
      if (const LangFontGlyph* t = LoadGlyphs<LangFontGlyph>(payload, n, ks::kLangFontRecord, 4,
                                                             "[lang] font section truncated (%u glyphs, %u bytes)\n",
                                                             "[lang] font: %d glyph(s) loaded\n", &count)) {
        Release(gLangPack.font);
        gLangPack.font = t;
        gLangPack.fontCount = count;
      }
      break;
    }
    case ks::kLangCharmap: ApplyCharmap(payload, n); break;
    case ks::kLangKrom: {
      int count = 0;
      if (const LangKromRecord* t = LoadGlyphs<LangKromRecord>(payload, n, ks::kLangKromRecord, 2,
                                                               "[lang] krom section truncated (%u glyphs, %u B)\n",
                                                               "[lang] krom: %d wide glyph(s) loaded\n", &count))
      {
        Release(gLangKromGlyphs.records);
        gLangKromGlyphs = {t, count};
      }
      break;
    }
    case ks::kLangLiterals: ApplyLiterals(payload, n); break;
    case ks::kLangCues: PC_MovieSubsLoadPackSection(payload, n); break;
    case ks::kLangFont16: {
      int count = 0;
      if (const LangFont16Glyph* t = LoadGlyphs<LangFont16Glyph>(
              payload, n, ks::kLangFont16Record, 4, "[lang] font16 section truncated (%u glyphs, %u bytes)\n",
              "[lang] font16: %d glyph(s) loaded\n", &count)) {
        Release(gLangPack.font16);
        gLangPack.font16 = t;
        gLangPack.font16Count = count;
      }
      break;
    }
    default: break;  // types 0 and 10 on are not ours
  }
}

bool HasControlByte(const char* name) {
  for (const char* p = name; *p; ++p)
    if (static_cast<unsigned char>(*p) < 0x20) return true;
  return false;
}

}  // namespace

const LangFixedTable* LangFixedTables() { return kFixedTables; }

// KS_LANGPACK, a folder used as it is, wins over KS_LANG, a plain name under <deploy>/langpacks.
// `path` must hold kFolderMax + 1 bytes. Returns 0 when neither is set or a part is too long.
int PC_LangPackDir(char* path) {
  const char* pack = std::getenv("KS_LANGPACK");
  if (pack && *pack) {
    if (std::strlen(pack) > kFolderMax) {
      std::fprintf(stderr, "[lang] KS_LANGPACK is longer than %zu characters -- no pack\n", kFolderMax);
      return 0;
    }
    std::snprintf(path, kFolderMax + 1, "%s", pack);
    return 1;
  }
  const char* name = std::getenv("KS_LANG");
  if (!name || !*name) return 0;
  if (!PlainName(name)) {
    std::fprintf(stderr, "[lang] KS_LANG must be a plain name (got \"%s\")\n", name);
    return 0;
  }
  if (std::strlen(name) > kPackNameMax) {
    std::fprintf(stderr, "[lang] KS_LANG is longer than %zu characters -- no pack\n", kPackNameMax);
    return 0;
  }
  char deploy[512];
  if (!FindDeployDir(deploy, sizeof deploy)) return 0;
  if (!PackFolder(deploy, name, path)) {
    std::fprintf(stderr, "[lang] deploy directory is longer than %zu characters -- no pack\n", kDeployDirMax);
    return 0;
  }
  return 1;
}

// Finds the first quoted key (at most 63 characters of it), the colon after it, and the text
// between the next two double quotes. A value that does not fit in size - 1 characters gives 0
// rather than being cut short.
int PC_JsonStringField(const char* text, const char* key, char* out, int size) {
  if (!text || !key || !out || size <= 0) return 0;
  char quoted[66];
  std::snprintf(quoted, sizeof quoted, "\"%.63s\"", key);
  const char* at = std::strstr(text, quoted);
  if (!at) return 0;
  const char* colon = std::strchr(at + std::strlen(quoted), ':');
  const char* open = colon ? std::strchr(colon + 1, '"') : nullptr;
  const char* close = open ? std::strchr(open + 1, '"') : nullptr;
  if (!close) return 0;
  const std::size_t length = static_cast<std::size_t>(close - open - 1);
  if (length >= static_cast<std::size_t>(size)) return 0;
  std::memcpy(out, open + 1, length);
  out[length] = '\0';
  return 1;
}

// Accepts a pack only when its "game" equals ks::kLangGameId and its "format" is present and not
// newer than ks::kLangManifestFormat. With `quiet` set, nothing is printed; PC_LangPackList uses
// that. `name` gets the pack's "name", or is left empty.
int PC_LangReadManifest(const char* folder, s32* format, char* name, int nameSize, int quiet) {
  char path[640];
  const int made = std::snprintf(path, sizeof path, "%s/manifest.json", folder);
  // Only the first bytes are read, whatever the size; a FIFO or a device is
  // refused rather than waited on.
  FILE* f = made > 0 && made < static_cast<int>(sizeof path)
                ? platform::OpenInputFile(path, platform::InputKind::RegularFile)
                : nullptr;
  if (!f) {
    if (!quiet)
      std::fprintf(stderr,
                   "[lang] %s: no manifest.json -- not a language pack (or built by a pre-manifest tool; rebuild it)\n",
                   folder);
    return 0;
  }
  char text[kManifestBytes + 1];
  const std::size_t got = std::fread(text, 1, kManifestBytes, f);
  text[got] = '\0';
  std::fclose(f);

  char game[64];
  if (!PC_JsonStringField(text, "game", game, sizeof game) || std::strcmp(game, ks::kLangGameId) != 0) {
    if (!quiet) {
      // Read again only to tell a missing game field from a different game.
      const bool found = PC_JsonStringField(text, "game", game, sizeof game);
      std::fprintf(stderr, "[lang] %s: pack is for game \"%s\", this build is \"%s\" -- refused\n", folder,
                   found ? game : "?", ks::kLangGameId);
    }
    return 0;
  }
  s32 value = 0;
  const bool hasFormat = ManifestFormat(text, &value);
  if (!hasFormat || value > ks::kLangManifestFormat) {
    if (!quiet)
      std::fprintf(
          stderr,
          "[lang] %s: pack format v%d, this build reads v%d -- refused (update the port, or rebuild the pack)\n",
          folder, hasFormat ? value : 0, ks::kLangManifestFormat);
    return 0;
  }
  if (format) *format = value;
  if (name && nameSize > 0 && !PC_JsonStringField(text, "name", name, nameSize)) name[0] = '\0';
  if (!quiet) {
    char shown[96], version[32];
    if (!PC_JsonStringField(text, "name", shown, sizeof shown)) std::snprintf(shown, sizeof shown, "(unnamed)");
    const bool hasVersion = PC_JsonStringField(text, "version", version, sizeof version) && version[0];
    std::fprintf(stderr, "[lang] pack \"%s\"%s%s\n", shown, hasVersion ? " v" : "", hasVersion ? version : "");
  }
  return 1;
}

// The header carries the magic, format byte 7, and a u32 section count at offset 8. Each section
// is a type, an id and a size, then its payload, and sections apply in file order, so later ones
// replace earlier ones. The walk stops at the first header or payload that runs past the data.
void PC_LangApplyStrings(const u8* data, std::size_t size, const char* path) {
  if (size < ks::kLangHeaderSize || std::memcmp(data, ks::kLangMagic, sizeof ks::kLangMagic) != 0) {
    std::fprintf(stderr, "[lang] %s is not a language pack (bad magic)\n", path);
    return;
  }
  if (data[7] != 0) {
    std::fprintf(stderr, "[lang] pack format v%d, this build reads v0 -- rebuild it with the current lang_build\n",
                 data[7]);
    return;
  }
  const u32 sections = Le32(data + 8);
  if (PC_Verbose()) {
    char folder[600];
    std::snprintf(folder, sizeof folder, "%s", path);
    if (char* slash = std::strrchr(folder, '/')) *slash = '\0';
    std::fprintf(stderr, "[lang] pack %s (%u section(s))\n", folder, sections);
  }
  bool itemNamesApplied = false;
  std::size_t at = ks::kLangHeaderSize;
  for (u32 i = 0; i < sections; ++i) {
    // `at` never exceeds `size`, so these subtractions cannot wrap.
    if (size - at < ks::kLangSectionHeader) break;
    const u32 type = Le32(data + at), id = Le32(data + at + 4), n = Le32(data + at + 8);
    at += ks::kLangSectionHeader;
    if (n > size - at) break;
    ApplySection(type, id, data + at, n, &itemNamesApplied);
    at += n;
  }
  // Only a format-2-or-later manifest sets the flag; for older packs it stays as it was reset.
  if (gLangPack.manifestFormat > 1) {
    gLangPack.itemNamesReplaced = itemNamesApplied ? 1 : 0;
    if (!itemNamesApplied)
      std::fprintf(stderr,
                   "[lang] format-2 pack has no item-name table -- item names stay retail (rebuild the pack)\n");
  }
  if (gLangPack.textFileCount > 0 && PC_Verbose())
    std::fprintf(stderr, "[lang] %d dialogue file(s) will be substituted as they load\n", gLangPack.textFileCount);
}

// Runs once until PC_LangPackReset. loadTried is set before anything can fail, so a missing or
// refused pack is not retried on each call.
void PC_LangPackLoad() {
  if (kJapanese || gLangPack.loadTried) return;
  gLangPack.loadTried = 1;
  char folder[512];
  if (!PC_LangPackDir(folder)) return;
  s32 format = 0;
  if (!PC_LangReadManifest(folder, &format, nullptr, 0, 0)) return;
  gLangPack.packPresent = 1;
  gLangPack.manifestFormat = format;
  const char* lang = std::getenv("KS_LANG");
  const char* pack = std::getenv("KS_LANGPACK");
  // The name is kept only when the pack was chosen by KS_LANG alone.
  if (lang && *lang && !(pack && *pack)) std::snprintf(gLangPack.packName, sizeof gLangPack.packName, "%s", lang);

  char path[600];
  std::snprintf(path, sizeof path, "%s/strings.bin", folder);
  std::int64_t size = 0;
  FILE* f = platform::OpenInputFile(path, platform::InputKind::RegularFile, &size);
  if (!f) {
    std::fprintf(stderr, "[lang] no pack at %s\n", path);
    return;
  }
  if (size < static_cast<long long>(ks::kLangHeaderSize)) {
    std::fclose(f);
    std::fprintf(stderr, "[lang] %s is too small to be a pack\n", path);
    return;
  }
  if (size > ks::kLangMaxFileSize) {
    std::fclose(f);
    std::fprintf(stderr, "[lang] %s is %ld B -- not plausibly a language pack, refused\n", path,
                 static_cast<long>(size));
    return;
  }
  // Read whole into a block of its own, which goes straight back to the
  // system after the walk: nothing of the file stays resident.
  const auto bytes = static_cast<std::size_t>(size);
  // Everything the sections keep is copied into held blocks, so nothing points into `data` once it
  // is released.
  auto* data = static_cast<u8*>(platform::AllocateBlock(bytes));
  const bool whole = data && std::fread(data, 1, bytes, f) == bytes;
  std::fclose(f);
  if (whole) PC_LangApplyStrings(data, bytes, path);
  platform::ReleaseBlock(data, bytes);
}

// Counts the held payload bytes, not the block headers.
std::size_t PC_LangHeldBytes() {
  std::size_t bytes = 0;
  for (const LangBlock* b = gLangPack.blocks; b; b = b->next) bytes += b->size;
  return bytes;
}

const LangFontGlyph* PC_LangFontGlyph(u32 code) { return LangFindGlyph(gLangPack.font, gLangPack.fontCount, code); }
const LangFont16Glyph* PC_LangFont16Glyph(u32 code) {
  return LangFindGlyph(gLangPack.font16, gLangPack.font16Count, code);
}

// Fills up to `max` pairs in readdir order. Names starting with a dot, names of 64 characters or
// more (which would not fit with a terminator) and names with control bytes are skipped, as is any
// entry whose manifest does not pass. The display name falls back to the folder's name.
int PC_LangPackList(char (*dirNames)[64], char (*displayNames)[64], int max) {
  if (!dirNames || !displayNames || max <= 0) return 0;
  char deploy[512], listing[530];
  if (!FindDeployDir(deploy, sizeof deploy)) return 0;
  const int made = std::snprintf(listing, sizeof listing, "%s/langpacks", deploy);
  if (made <= 0 || made >= static_cast<int>(sizeof listing)) return 0;
  DIR* dir = opendir(listing);
  if (!dir) return 0;
  int count = 0;
  while (count < max) {
    const dirent* e = readdir(dir);
    if (!e) break;
    const std::size_t length = std::strlen(e->d_name);
    if (e->d_name[0] == '.' || length >= 64) continue;
    // The options overlay writes the chosen folder's name into kestrune.ini:
    // a control character there could start a line of its own.
    if (HasControlByte(e->d_name)) continue;
    char folder[kFolderMax + 1];
    if (!PackFolder(deploy, e->d_name, folder)) continue;  // a folder the loader could not name either
    if (!PC_LangReadManifest(folder, nullptr, displayNames[count], 64, 1)) continue;
    std::memcpy(dirNames[count], e->d_name, length + 1);
    if (!displayNames[count][0]) std::memcpy(displayNames[count], e->d_name, length + 1);
    ++count;
  }
  closedir(dir);
  return count;
}

// Empty when no pack is loaded or when it was chosen by KS_LANGPACK.
const char* PC_LangPackName() {
  if (kJapanese) return "";
  PC_LangPackLoad();
  return gLangPack.packName;
}

// Frees every held block and clears all state, loadTried included, so the next hook call loads the
// pack again.
void PC_LangPackReset() {
  for (LangBlock* b = gLangPack.blocks; b;) {
    LangBlock* next = b->next;
    std::free(b);
    b = next;
  }
  gLangPack = {};
  gLangKromGlyphs = {};
  PC_LangHookCachesReset();
}

}  // namespace KS_EDITION_NS
