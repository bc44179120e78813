// Text printing: the one-byte font and its glyph map, the two-byte glyph
// drawer, and the string printers. Text is never drawn as primitives: each
// glyph becomes 4-bit pixels written into video memory (x 512..1023) with one
// LoadImage, into the rectangle a window later shows as a sprite.
//
// Printer coordinates: x counts 4-bit pixels from video-memory word 512 (four
// pixels a word), y is a video-memory line. A one-byte glyph is 2 words by 9
// lines, a two-byte glyph 3 words by 15 lines. Pixels: the leftmost in the
// lowest 4 bits; 0 background, inks 1..8 (highlight colour 1 also gives 15).
#pragma once

#include "base/edition.h"
#include "base/types.h"
#include "logic/text/builtin_font.h"

namespace KS_EDITION_NS {

inline constexpr int GLYPH_MAP_SIZE = 128;
inline constexpr int PRINT_STEP_BUDGET = 4096;
inline constexpr int KROM_GLYPH_BYTES = 30;
inline constexpr int KROM_EXTRA_COUNT = 28;  // 27 glyphs and the ending code 0

// The one-byte font (USA/Asia edition; a language pack's charmap may rewrite
// glyphs) and the map from a character code & 0x7F to its slot.
extern u8 BuiltinFont[ks::kBuiltinFontSlots][ks::kGlyphRows];
extern u8 GlyphMap[GLYPH_MAP_SIZE];
extern int gGlyphMapBuilt;

// The Japanese edition's glyphs for codes its glyph table lacks (initial
// data), ended by code 0.
struct KromExtraGlyph {
  u16 code;
  u8 glyph[KROM_GLYPH_BYTES];
};
static_assert(sizeof(KromExtraGlyph) == 32);
extern KromExtraGlyph KromExtraGlyphs[KROM_EXTRA_COUNT];

// An optional observer told of every one-byte glyph DrawFontGlyph uploads
// (its slot, place and 18 words); tools and tests follow printing with it.
using FontGlyphObserver = void (*)(int slot, int vx, int vy, const u16* words);
extern FontGlyphObserver gFontGlyphObserver;
// The same for every two-byte glyph DrawKromGlyphHalf uploads: its code and
// place (a code without a glyph uploads nothing and is not told).
using KromGlyphObserver = void (*)(int code, int vx, int vy);
extern KromGlyphObserver gKromGlyphObserver;

// Builds the glyph map on first use (offering it and the font to the
// language pack), then gives the slot of `ch`.
int BuildGlyphMap(int ch);
// The 18 words (two a row) of a glyph's 9 row bytes in the colour's ink.
void FontGlyphWords(const u8* rows, int colour, u16* words);
// One font glyph at word vx, line vy; nothing when vy > 246 or slot > 155.
void DrawFontGlyph(int slot, int vx, int vy, int colour);
// One two-byte glyph squeezed to 12 pixels: 0 drawn, -1 no glyph (and in the
// USA/Asia edition codes 0x83FD..0x843F), -2 (USA/Asia) vy above 240.
int DrawKromGlyph(int code, int vx, int vy, int colour);
// The Japanese half-line forms: 'U' draws rows 0..7 only, 'D' rows 8..14
// only, anything else the whole glyph (the USA/Asia edition always whole).
int DrawKromGlyphHalf(int code, int vx, int vy, int colour, int half);

// The printers: "\n" breaks the line, "#n" prints string-table entry n (a
// number above 100 prints the empty entry 100), "##" a "#"; a line wraps
// after `columns` characters; lines are 15 + lineGap apart. Layout 0 moves
// characters past word 569 on by 4 words, other layouts past 571 by 2.
// In the Japanese edition PrintText is the two-byte printer.
void PrintText(int x, int y, int columns, int lineGap, int colour, const char* text, int layout);
// Two-byte (Shift-JIS) text in the USA/Asia edition; "U" or "D" marks a half
// line (the next break moves 8 + lineGap lines).
void PrintSjisText(int x, int y, int columns, int lineGap, int colour, const char* text, int layout);

}  // namespace KS_EDITION_NS
