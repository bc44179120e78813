/*
 * Turns text into glyph pixels written straight into video memory. PrintText and PrintSjisText
 * share PrintWalk, which steps through the string, expands "#n" string-table references, wraps
 * lines and places each glyph. One-byte glyphs go through the lazily built GlyphMap and
 * BuiltinFont, or through a language pack's own drawer. Two-byte glyphs go through
 * DrawKromGlyphHalf, which squeezes each 16-pixel row to 12 pixels. DrawFontGlyph and
 * DrawKromGlyphHalf both end in UploadGlyph, and the language pack's charmap is applied only on
 * the first BuildGlyphMap call.
 */
#include "logic/text/printing.h"

#include <cstring>

#include "host/gpu/libgpu.h"
#include "host/lang/langpack.h"
#include "host/start/krom.h"
#include "logic/core/service_trace.h"
#include "logic/text/text_tables.h"
#include "logic/text/windows.h"

namespace KS_EDITION_NS {

u8 BuiltinFont[ks::kBuiltinFontSlots][ks::kGlyphRows];
u8 GlyphMap[GLYPH_MAP_SIZE];
int gGlyphMapBuilt;
KromExtraGlyph KromExtraGlyphs[KROM_EXTRA_COUNT];
FontGlyphObserver gFontGlyphObserver;
KromGlyphObserver gKromGlyphObserver;

namespace {

constexpr int kBlankSlot = 128;
constexpr int kLineStep = 15;
constexpr int kHalfLineStep = 8;
constexpr int kKromRows = 15;

// Characters it does not set stay at slot 0. Letters of both cases share slots 68..93 and digits
// take 2..11. The nine punctuation marks take 94..102 in string order, so '.' is 94 and '+' is
// 102.
void FillGlyphMap() {
  std::memset(GlyphMap, 0, sizeof GlyphMap);
  GlyphMap[0] = GlyphMap[int{' '}] = kBlankSlot;
  for (int c = '0'; c <= '9'; ++c) GlyphMap[c] = static_cast<u8>(2 + c - '0');
  for (int c = 'A'; c <= 'Z'; ++c) GlyphMap[c] = GlyphMap[c + 32] = static_cast<u8>(68 + c - 'A');
  GlyphMap[int{'-'}] = 12;
  GlyphMap[int{'\''}] = 39;
  GlyphMap[int{'"'}] = 40;
  GlyphMap[int{'<'}] = 41;
  GlyphMap[int{'#'}] = 42;
  const char* punct = ".,:!?%=/+";
  for (int i = 0; punct[i]; ++i) GlyphMap[static_cast<u8>(punct[i])] = static_cast<u8>(94 + i);
}

// The upload of one glyph: `words` 16-bit words per row.
void UploadGlyph(const u16* pixels, int vx, int vy, int words, int rows) {
  RECT r = {static_cast<s16>(vx), static_cast<s16>(vy), static_cast<s16>(words), static_cast<s16>(rows)};
  LoadImage(&r, const_cast<u32*>(reinterpret_cast<const u32*>(pixels)));
  // DrawSync waits for the transfer to finish, because callers pass a local word array that ends
  // with their call.
  DrawSync(0);
}

// The 30 bytes of a two-byte glyph, or null when there is none.
const u8* KromGlyph(int code) {
  const std::uintptr_t at = Krom2RawAdd(static_cast<u16>(code));
  // A result of KROM_NO_GLYPH or 0 means the glyph table has no entry; only the Japanese edition
  // then searches KromExtraGlyphs, stopping at code 0.
  if (at != KROM_NO_GLYPH && at != 0) return reinterpret_cast<const u8*>(at);
  if (!kJapanese) return nullptr;
  for (const KromExtraGlyph& g : KromExtraGlyphs) {
    if (g.code == 0) break;
    if (g.code == code) return g.glyph;
  }
  return nullptr;
}

// "#" and its digits: the entry number, saturating, bounded to the table.
int ReadEntryNumber(const char** p) {
  int n = 0;
  while (**p >= '0' && **p <= '9') {
    // Growth stops once n passes STRING_TABLE_SIZE, but the digits are still consumed. So n stays
    // at most 10 * STRING_TABLE_SIZE + 9, and a long number prints none of its digits. A "#" with
    // no digits reads entry 0.
    if (n <= STRING_TABLE_SIZE) n = n * 10 + (**p - '0');
    ++*p;
  }
  return n < STRING_TABLE_SIZE ? n : STRING_TABLE_SIZE - 1;
}

const char* StringEntry(int n) {
  const char* s = gStringTable[static_cast<std::size_t>(n)];
  // A null table entry prints as nothing.
  return s ? s : "";
}

// Shared walk of both printers; `wide` selects the two-byte rules.
void PrintWalk(int x, int y, int columns, int lineGap, int colour, const char* text, int layout, bool wide) {
  if (!text) return;
  // x counts 4-bit pixels and a word holds four, so 2048 pixels are word 512; x 316 gives word
  // 591.
  const int b = (x + 2048) / 4;
  const char* p = text;
  const char* saved = nullptr;
  bool substituting = false;
  // saved is where the text resumes after a substituted entry ends. budget counts every character
  // step, so the walk stops after PRINT_STEP_BUDGET of them even without a terminator.
  int c = 0, l = 0, budget = PRINT_STEP_BUDGET;
  int half = 0;  // 'U' or 'D' while the current line is marked
  auto lineBreak = [&] {
    c = 0;
    l += (half ? kHalfLineStep : kLineStep) + lineGap;
    half = 0;
  };
  while (budget > 0) {
    const u8 ch = static_cast<u8>(*p);
    if (ch == 0) {
      // The end of a substituted entry returns to the text after its digits; only the end of the
      // outer text stops the walk.
      if (!substituting) break;
      substituting = false;
      p = saved;
      continue;
    }
    --budget;
    if (ch == '\n') {
      lineBreak();
      ++p;
      continue;
    }
    if (ch == '#') {
      // The Japanese printer has no "##": every "#" substitutes.
      const bool escaped = p[1] == '#' && !kJapanese;
      if (!escaped) {
        ++p;
        const int n = ReadEntryNumber(&p);
        saved = p;
        substituting = true;
        p = StringEntry(n);
        continue;
      }
      ++p;  // the second "#" prints
    }
    if (wide) {
      if (ch == 'U' || ch == 'D') {
        half = ch;
        ++p;
        continue;
      }
      // A lead byte with the text's end behind it prints nothing.
      if (p[1] == 0) {
        ++p;
        continue;
      }
      const int code = static_cast<u8>(p[0]) << 8 | static_cast<u8>(p[1]);
      int vx = b + 3 * c;
      // Past the threshold each glyph skips ahead; with layout 0, vx 572 becomes 576.
      if (layout == 0 ? vx > 571 : vx > 573) vx += layout == 0 ? 4 : 2;
      DrawKromGlyphHalf(code, vx, y + l, colour, kJapanese ? half : 0);
      p += 2;
    } else {
      const int at = b + 2 * c;
      // Example: x 0 and column 29 give at 570, which is past 569 with layout 0, so vx is 570 + 1
      // + 4 = 575.
      const int vx = at + 1 + (layout == 0 ? (at > 569 ? 4 : 0) : (at > 571 ? 2 : 0));
      const int vy = y + l + 3;
      const u8* cursor = reinterpret_cast<const u8*>(p);
      // A language pack may draw the character itself and move cursor past several bytes;
      // otherwise the built-in font draws one byte.
      if (PC_LangDrawGlyph(&cursor, vx, vy, colour)) {
        p = reinterpret_cast<const char*>(cursor);
      } else {
        DrawFontGlyph(BuildGlyphMap(static_cast<u8>(*p)), vx, vy, colour);
        ++p;
      }
    }
    // A column counts one glyph whatever its width in bytes; with columns 0 or below the line
    // never wraps.
    if (++c == columns) lineBreak();
  }
}

}  // namespace

int BuildGlyphMap(int ch) {
  if (!gGlyphMapBuilt) {
    gGlyphMapBuilt = 1;
    FillGlyphMap();
    // The built-in glyphs are copied before the language pack sees them, so its charmap can
    // rewrite both the map and the font.
    std::memcpy(BuiltinFont, ks::kBuiltinFontGlyphs.data(), sizeof BuiltinFont);
    PC_LangApplyCharmap(GlyphMap, BuiltinFont, ks::kBuiltinFontSlots);
  }
  // Only the low 7 bits index the map, so 0xC1 reads the slot of 'A', 68.
  return GlyphMap[ch & 0x7F];
}

void FontGlyphWords(const u8* rows, int colour, u16* words) {
  // Ink is the colour plus one, placed in the top nibble: colour 0 gives nibble 4 and colour 1
  // gives nibble 8.
  const u16 ink = static_cast<u16>((colour + 1) * 16384);
  for (int r = 0; r < ks::kGlyphRows; ++r) {
    const u8 row = rows[r];
    for (int half = 0; half < 2; ++half) {
      u16 w = 0;
      for (int i = 0; i < 4; ++i) {
        // Arithmetic shift: a highlight ink (8) carries its sign bit into
        // the pixels after it.
        w = static_cast<u16>(static_cast<s16>(w) >> 4);
        // Each set pixel enters the top nibble and moves down four bits for every later pixel, so
        // the leftmost ends lowest. Row 0x80 in colour 0 gives 0x0004; in colour 1 it gives
        // 0xFFF8, with the three pixels after it at 15.
        if (row & (0x80 >> (half * 4 + i))) w = static_cast<u16>(w + ink);
      }
      words[r * 2 + half] = w;
    }
  }
}

void DrawFontGlyph(int slot, int vx, int vy, int colour) {
  if (vy > 246 || slot < 0 || slot >= ks::kBuiltinFontSlots) return;
  u16 words[ks::kGlyphRows * 2];
  FontGlyphWords(BuiltinFont[slot], colour, words);
  // The observer sees the words before they are uploaded.
  if (gFontGlyphObserver) gFontGlyphObserver(slot, vx, vy, words);
  UploadGlyph(words, vx, vy, 2, ks::kGlyphRows);
}

int DrawKromGlyphHalf(int code, int vx, int vy, int colour, int half) {
  if (!kJapanese && code >= 0x83FD && code <= 0x843F) return -1;
  const u8* glyph = KromGlyph(code);
  if (!glyph) return -1;
  if (!kJapanese && vy > 240) return -2;
  u16 words[kKromRows * 3];
  for (int r = 0; r < kKromRows; ++r) {
    // Each source row is a big-endian pair of bytes, with the leftmost pixel in the high bit.
    const unsigned bits = static_cast<unsigned>(glyph[2 * r]) << 8 | glyph[2 * r + 1];
    for (int g = 0; g < 4; ++g) {
      auto px = [&](int i) { return (bits >> (15 - (4 * g + i))) & 1; };
      const unsigned a = px(0), bb = px(1), cc = px(2), d = px(3);
      // Four source pixels a, b, c, d become three pixels weighted 3a+b, 2b+2c and c+3d, each
      // 0..4. Example: 1111 gives 4, 4, 4 and 1000 gives 3, 0, 0; highlight colour 1 then lifts
      // each nonzero value by 4.
      unsigned out[3] = {3 * a + bb, 2 * bb + 2 * cc, cc + 3 * d};
      for (unsigned& v : out)
        if (colour == 1 && v) v += 4;
      for (int k = 0; k < 3; ++k) {
        const int pixel = 3 * g + k;  // 0..11
        u16& w = words[r * 3 + pixel / 4];
        // words starts uninitialised, so the first of every four pixels clears its word.
        if (pixel % 4 == 0) w = 0;
        w = static_cast<u16>(w | (out[k] & 15) << (4 * (pixel % 4)));
      }
    }
  }
  int first = 0, rows = kKromRows;
  if (kJapanese && half == 'U') rows = 8;
  // 'D' uploads rows 8..14 starting at vy itself, not 8 lines lower.
  if (kJapanese && half == 'D') first = 8, rows = 7;
  // The observer is reached only after the -1 and -2 returns, so a code without a glyph is never
  // reported.
  if (gKromGlyphObserver) gKromGlyphObserver(code, vx, vy);
  UploadGlyph(words + first * 3, vx, vy, 3, rows);
  return 0;
}

int DrawKromGlyph(int code, int vx, int vy, int colour) { return DrawKromGlyphHalf(code, vx, vy, colour, 0); }

void PrintText(int x, int y, int columns, int lineGap, int colour, const char* text, int layout) {
  PrintWalk(x, y, columns, lineGap, colour, text, layout, kJapanese);
}

void PrintSjisText(int x, int y, int columns, int lineGap, int colour, const char* text, int layout) {
  PrintWalk(x, y, columns, lineGap, colour, text, layout, true);
}

void PrintWindowText(int x, int y, int columns, int lineGap, int colour, const char* text) {
  TraceService("PrintWindowText", {x, y, columns, lineGap, colour}, text);
  // Window text always uses layout 1.
  PrintText(x, y, columns, lineGap, colour, text, 1);
}

void PrintWindowSjisText(int x, int y, int columns, int lineGap, int colour, const char* text) {
  TraceService("PrintWindowSjisText", {x, y, columns, lineGap, colour}, text);
  PrintSjisText(x, y, columns, lineGap, colour, text, 1);
}

}  // namespace KS_EDITION_NS
