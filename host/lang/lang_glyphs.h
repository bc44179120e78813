// The glyph services the host's own text (subtitles, overlay) draws with:
// the language pack's fonts first, else the game's and the console's.
#pragma once

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// The active pack's wide-glyph records, sorted by code; none until a pack
// with them is loaded.
struct LangKromRecord {
  u16 code;
  u8 glyph[30];
};
struct LangKromGlyphs {
  const LangKromRecord* records;
  int count;
};
extern LangKromGlyphs gLangKromGlyphs;

// The game's glyph map, one-byte font and glyph count, as its glyph-map
// builder handed them over (PC_LangApplyCharmap); empty until then.
struct LangGameFont {
  const u8* glyphMap;
  const u8 (*font)[9];
  int glyphCount;
};
extern LangGameFont gLangGameFont;

// The active pack's 30-byte glyph for a Shift-JIS code, or null.
const u8* PC_LangKromGlyph(u16 code);
// An 8 x 9 glyph (nine row bytes, high bit leftmost), or null: the pack's
// font, else the game's own font through its glyph map (no glyph for codes
// the map sends to the solid block).
const u8* PC_LangTextGlyph(u32 code);
// A 16 x 15 glyph (fifteen rows of two bytes), or null: the pack's font,
// else the full-width form of an ASCII character from Krom2RawAdd.
const u8* PC_LangWideTextGlyph(u32 code);
// Byte length of the UTF-8 sequence at `text` with its code point in *code,
// or 0 when the bytes are no valid sequence.
int PC_LangDecodeUtf8(const u8* text, u32* code);
// The decoding itself: 2-4 byte forms led by 0xC2..0xF4.
int PC_Utf8Decode(const u8* text, u32* code);

}  // namespace KS_EDITION_NS
