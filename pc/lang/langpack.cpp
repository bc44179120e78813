// The language pack's hooks: where the game and the host layer consult the
// loaded pack. Each has an answer without a pack (the input unchanged, the
// game's own glyph, nothing), and the Japanese edition always gives it.
#include "host/lang/langpack.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/gpu/frame_hooks.h"
#include "host/gpu/libgpu.h"
#include "host/lang/lang_glyphs.h"
#include "host/platform/verbose.h"
#include "host/start/cdrom.h"
#include "host/start/vsync.h"
#include "logic/text/printing.h"
#include "logic/text/windows.h"
#include "pc/lang/langpack_state.h"
#include "pc/lang/strings_format.h"

namespace KS_EDITION_NS {

namespace {

// Distinct missing code points that are remembered so each is reported only once; once all sixteen
// are used, a new missing code point is printed on every draw.
constexpr int kMissingGlyphs = 16;
// An upload at VRAM x 640, y 256 that is at least 64 words wide is taken for the game's font
// sheet: 32 cells across, each two 16-bit words of four 4-bit pixels.
constexpr int kFontSheetX = 640, kFontSheetY = 256, kFontSheetWords = 64;
// Charmap slots at or above this are not stamped into the sheet.
constexpr int kFontSlots = 156;
// Each terrain label takes 12 bytes of the table, and its last byte is kept zero.
constexpr int kTerrainLabelSize = 12;

// State the hooks keep between calls. PC_LangHookCachesReset clears it, and PC_LangPackReset calls
// that.
struct LangHookCaches {
  u32 missing[kMissingGlyphs];
  int missingCount;
  int fontSheetReported;
  int backgroundsDecided;
  // Set once by PC_LangPackBackgroundsDir and kept, even when it comes out empty.
  char backgrounds[600];  // empty: none
};
LangHookCaches gLangHooks;

u32 ReadU32(const u8* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<u32>(p[3]) << 24; }

// A blank glyph in a charmap record maps the code only and leaves the game's own glyph in the
// slot.
bool BlankRows(const u8* rows) {
  return std::all_of(rows, rows + LANG_GLYPH_ROWS, [](u8 r) { return r == 0; });
}

// The held charmap's records and their count, or null when there are none
// or the section is too short for its count.
const u8* CharmapRecords(u32* count, bool report) {
  // The section is a little-endian u32 count followed by records of ks::kLangCharmapRecord bytes.
  // A section shorter than the count word gives nothing.
  u32 size = 0;
  const u8* map = PC_LangCharmapRecords(&size);
  if (!map || size < 4) return nullptr;
  *count = ReadU32(map);
  // Dividing the bytes by the record size, rather than multiplying the count, keeps a huge count
  // from wrapping. With size 4 and a count of 1, 0 / record is 0 < 1, so it is refused.
  if ((size - 4) / ks::kLangCharmapRecord < *count) {
    if (report) std::fprintf(stderr, "[lang] charmap section truncated (%u records, %u B)\n", *count, size);
    return nullptr;
  }
  return map + 4;
}

// The ink of the sheet: the commonest non-zero 4-bit value in the glyph cell
// at word columns 8-9 of rows 18..26, 4 when there is none to look at.
int SheetInk(const u16* pixels, int w, int h) {
  // The cell's rows 18..26 must lie in the image; a shorter image uses ink 4.
  if (h < 27) return 4;
  int seen[16] = {};
  for (int row = 18; row <= 26; ++row)
    for (int col = 8; col <= 9; ++col) {
      const u16 word = pixels[static_cast<std::size_t>(row) * w + col];
      // Each word holds four 4-bit pixels, the leftmost in the low nibble, and all of them are
      // tallied.
      for (int l = 0; l < 4; ++l) ++seen[(word >> (4 * l)) & 15];
    }
  int ink = 0;
  // Zero (background) is never chosen. On a tie the lower value wins, because only a strictly
  // larger tally replaces it.
  for (int v = 1; v < 16; ++v)
    if (seen[v] > (ink ? seen[ink] : 0)) ink = v;
  return ink ? ink : 4;
}

}  // namespace

void PC_LangHookCachesReset() { gLangHooks = {}; }

// PC_LangPackLoad does its work only once until a reset, so calling it every VSync costs only a
// flag check after the first.
void PC_LangPackVSyncHook() { PC_LangPackLoad(); }

void (*gVSyncLangPackStart)() = PC_LangPackVSyncHook;

// Looks a code literal up by its 64-bit key. The index is sorted by key and then by file order, so
// lower_bound lands on the first record for that key. Without a pack, or with no match, the same
// pointer is returned.
const char* PC_LangLiteral(const char* text) {
  if (kJapanese || !text) return text;
  PC_LangPackLoad();
  const LangPackState& p = gLangPack;
  if (p.literalCount <= 0) return text;
  const u64 key = ks::LangLiteralKey(text);
  const u32* end = p.literalIndex + p.literalCount;
  const u32* at =
      std::lower_bound(p.literalIndex, end, key, [](u32 i, u64 k) { return gLangPack.literals[i].key < k; });
  // lower_bound gives the first key that is not smaller, so equality must still be checked.
  return at != end && p.literals[*at].key == key ? p.literals[*at].text : text;
}

int PC_LangItemNamesReplaced() {
  if (kJapanese) return 0;
  PC_LangPackLoad();
  return gLangPack.itemNamesReplaced;
}

// Copies at most 16 bytes, stopping at a zero. The 17-byte buffer therefore always ends in a
// terminator. For example, columns 20 becomes width 16 and a window width of 17.
void PC_LangPrintItemName(int x, int y, int colour, const char* nameRecord, int columns) {
  const int width = std::clamp(columns, 0, 16);
  char name[17] = {};
  for (int i = 0; i < width && nameRecord[i]; ++i) name[i] = nameRecord[i];
  PrintWindowText(x, y, width + 1, 0, colour, name);
}

// Zero is stored first, so the Japanese path also reports no bytes.
const u8* PC_LangCharmapRecords(u32* size) {
  *size = 0;
  if (kJapanese) return nullptr;
  PC_LangPackLoad();
  *size = gLangPack.charmapSize;
  return gLangPack.charmap;
}

void PC_LangApplyCharmap(u8* glyphMap, u8 (*font)[9], int glyphCount) {
  // Recorded before the edition check, so PC_LangTextGlyph always has the game's map and font.
  gLangGameFont = {glyphMap, font, glyphCount};
  if (kJapanese) return;
  PC_LangPackLoad();
  u32 count = 0;
  const u8* r = CharmapRecords(&count, true);
  if (!r) return;
  int mapped = 0, written = 0;
  for (u32 i = 0; i < count; ++i, r += ks::kLangCharmapRecord) {
    const u32 code = r[0], slot = r[1];
    // Codes index a 128-entry map, and a slot must exist in the font. Slots 1 and 128 are never
    // remapped.
    if (code >= 128 || static_cast<int>(slot) >= glyphCount || slot == 1 || slot == 128) {
      std::fprintf(stderr, "[lang] charmap: bad record code=%u slot=%u -- skipped\n", code, slot);
      continue;
    }
    if (!BlankRows(r + 2)) {
      std::memcpy(font[slot], r + 2, LANG_GLYPH_ROWS);
      ++written;
    }
    glyphMap[code] = static_cast<u8>(slot);
    ++mapped;
  }
  if (PC_Verbose())
    std::fprintf(stderr, "[lang] charmap: %d code(s) mapped, %d glyph slot(s) written\n", mapped, written);
}

// Rewrites the font sheet image just before it is uploaded, drawing each non-blank charmap glyph
// into its cell. A slot's cell starts at row (slot / 32) * LANG_GLYPH_ROWS, word column (slot %
// 32) * 2. Slot 70, for example, lands at cell row 2, word column 12.
void PC_LangStampFontSheet(s32 x, s32 y, s32 w, s32 h, u16* pixels) {
  if (kJapanese || x != kFontSheetX || y != kFontSheetY || w < kFontSheetWords || !pixels) return;
  u32 count = 0;
  const u8* r = CharmapRecords(&count, false);
  if (!r) return;
  const int ink = SheetInk(pixels, w, h);
  u32 stamped = 0;
  for (u32 i = 0; i < count; ++i, r += ks::kLangCharmapRecord) {
    const int slot = r[1];
    const u8* rows = r + 2;
    if (slot == 1 || slot == 128 || slot >= kFontSlots || BlankRows(rows)) continue;
    const int top = (slot / 32) * LANG_GLYPH_ROWS, col = (slot % 32) * 2;
    // A cell is stamped only when its row top + 8 lies inside the image.
    if (top + 8 >= h) continue;
    for (int row = 0; row < LANG_GLYPH_ROWS; ++row) {
      u16* out = pixels + static_cast<std::size_t>(top + row) * w + col;
      // Each glyph row byte is read most significant bit first: the high four bits fill word 0 and
      // the low four fill word 1. For example, 0x90 with ink 4 gives 0x4004, then 0x0000.
      for (int half = 0; half < 2; ++half) {
        u16 word = 0;
        for (int l = 0; l < 4; ++l)
          if (rows[row] & (0x80 >> (l + 4 * half))) word = static_cast<u16>(word | ink << (4 * l));
        out[half] = word;
      }
    }
    ++stamped;
  }
  if (!gLangHooks.fontSheetReported) {
    gLangHooks.fontSheetReported = 1;
    if (PC_Verbose())
      std::fprintf(stderr, "[lang] F_WD sheet: %u charmap cell(s) stamped (ink nibble %u)\n", stamped,
                   static_cast<unsigned>(ink));
  }
}

void (*gGpuStampFontSheet)(s32 x, s32 y, s32 w, s32 h, u16* pixels) = PC_LangStampFontSheet;

// Returns 0 to let the game draw the byte itself. That happens when there is no pack font, or when
// the lead byte is at or below 0xC1 (ASCII and continuation bytes, which are not valid lead
// bytes). Otherwise the whole UTF-8 sequence is consumed and 1 is returned, even when nothing is
// drawn.
int PC_LangDrawGlyph(const u8** cursor, int x, int y, int colour) {
  if (kJapanese || gLangPack.fontCount <= 0 || **cursor <= 0xC1) return 0;
  u32 code = 0;
  const int length = PC_Utf8Decode(*cursor, &code);
  if (length == 0) return 0;
  *cursor += length;
  if (const LangFontGlyph* g = PC_LangFontGlyph(code)) {
    // Below y 246 nothing is uploaded, but the character still counts as drawn.
    if (y > 246) return 1;
    // Two words per row hold the eight 4-bit pixels of a glyph row.
    u16 words[LANG_GLYPH_ROWS * 2];
    FontGlyphWords(g->rows, colour, words);
    RECT r = {static_cast<s16>(x), static_cast<s16>(y), 2, LANG_GLYPH_ROWS};
    LoadImage(&r, reinterpret_cast<u32*>(words));
    // Waits for the transfer, because the words live on this stack frame.
    DrawSync(0);
    return 1;
  }
  LangHookCaches& c = gLangHooks;
  if (std::find(c.missing, c.missing + c.missingCount, code) != c.missing + c.missingCount) return 1;
  if (c.missingCount < kMissingGlyphs) c.missing[c.missingCount++] = code;
  std::fprintf(stderr, "[lang] no glyph for U+%04X -- drawn blank\n", code);
  return 1;
}

// Applies the same conditions as PC_LangDrawGlyph, so a caller measuring text skips exactly the
// bytes the draw hook would consume; 0 means one game byte.
int PC_LangUtf8Length(const u8* text) {
  if (kJapanese || gLangPack.fontCount <= 0 || *text <= 0xC1) return 0;
  u32 code = 0;
  return PC_Utf8Decode(text, &code);
}

void PC_LangApplyTerrainText(u8* table, int size) {
  if (kJapanese) return;
  PC_LangPackLoad();
  if (size <= 0 || !gLangPack.terrainText) return;
  // Only a table of exactly the pack's size is replaced.
  if (gLangPack.terrainTextSize != static_cast<u32>(size)) {
    std::fprintf(stderr, "[lang] terrainText: pack has %u B, the table is %d B -- skipped\n", gLangPack.terrainTextSize,
                 size);
    return;
  }
  std::memcpy(table, gLangPack.terrainText, static_cast<std::size_t>(size));
  // Each label is read as a zero-terminated text: its last byte stays zero.
  for (int end = kTerrainLabelSize; end <= size; end += kTerrainLabelSize) table[end - 1] = 0;
  if (PC_Verbose()) std::fprintf(stderr, "[lang] terrainText        %5d B replaced\n", size);
}

// Matches a dialogue read by its starting sector and copies the pack's file over the data just
// read. The first matching file wins.
void PC_LangDialogueFile(s32 startSector, s32 count, void* destination) {
  if (kJapanese) return;
  PC_LangPackLoad();
  if (gLangPack.textFileCount <= 0 || count <= 0) return;
  for (int i = 0; i < gLangPack.textFileCount; ++i) {
    const LangTextFile& t = gLangPack.textFiles[i];
    if (t.lba != static_cast<u32>(startSector)) continue;
    // Copies no more than the read's sectors hold: for example, a count of 3 allows up to 6144
    // bytes. The product is taken in 64 bits.
    const u32 bytes = static_cast<u32>(std::min<u64>(t.size, static_cast<u64>(count) * 2048));
    std::memcpy(destination, t.bytes, bytes);
    if (PC_Verbose()) std::fprintf(stderr, "[lang] dialogue lba=%d: %u B substituted\n", startSector, bytes);
    return;
  }
}

void (*gCdReadDialogueFile)(s32 startSector, s32 count, void* destination) = PC_LangDialogueFile;

// Decided on the first call only, and the answer (a folder, or null) is kept until the hook caches
// are reset.
const char* PC_LangPackBackgroundsDir() {
  if (kJapanese) return nullptr;
  LangHookCaches& c = gLangHooks;
  if (!c.backgroundsDecided) {
    c.backgroundsDecided = 1;
    PC_LangPackLoad();
    char folder[512];
    if (gLangPack.packPresent && PC_LangPackDir(folder)) {
      // The 600-byte buffer holds a 511-character folder plus "/backgrounds".
      std::snprintf(c.backgrounds, sizeof c.backgrounds, "%s/backgrounds", folder);
      // Only an existing directory is kept; otherwise the path is cleared to mean none.
      if (DIR* d = opendir(c.backgrounds))
        closedir(d);
      else
        c.backgrounds[0] = '\0';
    }
  }
  return c.backgrounds[0] ? c.backgrounds : nullptr;
}

const char* (*gGpuLangBackgroundsDir)() = PC_LangPackBackgroundsDir;

}  // namespace KS_EDITION_NS
