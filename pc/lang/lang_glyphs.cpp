// The glyph services of the host's own text: the language pack's fonts first,
// then the game's built-in font (recorded when the game builds its glyph map)
// and the console's full-width glyphs (USA/Asia edition). The Japanese
// edition has no packs and answers none everywhere.
#include "host/lang/lang_glyphs.h"

#include "host/present/subtitle_draw.h"
#include "host/start/krom.h"
#include "logic/text/printing.h"
#include "pc/lang/langpack_state.h"

namespace KS_EDITION_NS {

namespace {

// Full-width Shift-JIS forms of the ASCII characters that have one; 0 none.
u16 FullWidthCode(u32 c) {
  if (c == ' ') return 0x8140;
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return static_cast<u16>(c + 0x821F);
  if (c >= 'a' && c <= 'z') return static_cast<u16>(c + 0x8220);
  switch (c) {
    case '!': return 0x8149;
    case '"': return 0x8168;
    case '\'': return 0x8166;
    case '(': return 0x8169;
    case ')': return 0x816A;
    case '+': return 0x817B;
    case ',': return 0x8143;
    case '-': return 0x817C;
    case '.': return 0x8144;
    case '/': return 0x815E;
    case ':': return 0x8146;
    case ';': return 0x8147;
    case '?': return 0x8148;
    default: return 0;
  }
}

}  // namespace

int PC_Utf8Decode(const u8* text, u32* code) {
  const u8 lead = text[0];
  int length;
  u32 value;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 0;  // also stops at the terminating zero
    value = (value << 6) | (text[i] & 0x3F);
  }
  *code = value;
  return length;
}

LangKromGlyphs gLangKromGlyphs;

const u8* PC_LangKromGlyph(u16 code) {
  if (kJapanese) return nullptr;
  const LangKromRecord* g = LangFindGlyph(gLangKromGlyphs.records, gLangKromGlyphs.count, code);
  return g ? g->glyph : nullptr;
}

const u8* (*gKromPackGlyph)(u16 code) = PC_LangKromGlyph;

LangGameFont gLangGameFont;

const u8* PC_LangTextGlyph(u32 code) {
  if (kJapanese) return nullptr;
  if (const LangFontGlyph* g = PC_LangFontGlyph(code)) return g->rows;
  if (!gLangGameFont.glyphMap) BuildGlyphMap(' ');
  const LangGameFont& f = gLangGameFont;
  if (code > 127 || !f.glyphMap || !f.font) return nullptr;
  const int slot = f.glyphMap[code];
  return slot != 0 && slot < f.glyphCount ? f.font[slot] : nullptr;
}

const u8* PC_LangWideTextGlyph(u32 code) {
  if (kJapanese) {
    return nullptr;
  } else {
    if (const LangFont16Glyph* g = PC_LangFont16Glyph(code)) return g->rows;
    if (code > 127) return nullptr;
    const u16 sjis = FullWidthCode(code);
    if (sjis == 0) return nullptr;
    const std::uintptr_t glyph = Krom2RawAdd(sjis);
    return glyph == 0 || glyph == KROM_NO_GLYPH ? nullptr : reinterpret_cast<const u8*>(glyph);
  }
}

int PC_LangDecodeUtf8(const u8* text, u32* code) {
  if (kJapanese) {
    return 0;
  } else {
    return PC_Utf8Decode(text, code);
  }
}

const u8* (*gSubtitleWideGlyph)(u32 code) = PC_LangWideTextGlyph;
const u8* (*gSubtitleTextGlyph)(u32 code) = PC_LangTextGlyph;
int (*gSubtitleDecodeUtf8)(const u8* text, u32* code) = PC_LangDecodeUtf8;

}  // namespace KS_EDITION_NS
