#include "host/start/krom.h"

#include "host/start/krom_layout.h"

namespace KS_EDITION_NS {

namespace {

std::uintptr_t Glyph(int index) { return reinterpret_cast<std::uintptr_t>(kKromGlyphs[index]); }

// The codes the USA/Asia edition draws: row 1 up to the minus sign, the
// number sign, full-width digits and Latin letters.
int UsaIndex(u16 code) {
  if (code >= 0x8140 && code <= 0x817C) return code - 0x8140;
  if (code == 0x8194) return 83;
  if (code >= 0x824F && code <= 0x8258) return code - 0x81BC;
  if (code >= 0x8260 && code <= 0x8279) return code - 0x81C3;
  if (code >= 0x8281 && code <= 0x829A) return code - 0x81CA;
  return -1;
}

// Shift-JIS to JIS row and cell, then the table index.
int JapaneseIndex(u16 code) {
  const int lead = code >> 8;
  int trail = code & 0xff;
  if (lead < 0x81 || lead > 0x98 || trail < 0x40 || trail == 0x7F || trail > 0xFC) return -1;
  if (trail >= 0x80) trail -= 1;
  const int t = trail - 0x40;
  const int row = t <= 93 ? 2 * (lead - 0x81) + 1 : 2 * (lead - 0x81) + 2;
  const int cell = t <= 93 ? t + 1 : t - 93;
  return krom::IndexOf(row, cell);
}

}  // namespace

std::uintptr_t Krom2RawAdd(u16 code) {
  if (kJapanese) {
    const int index = JapaneseIndex(code);
    return index < 0 ? KROM_NO_GLYPH : Glyph(index);
  } else {
    if (const u8* packGlyph = gKromPackGlyph(code)) return reinterpret_cast<std::uintptr_t>(packGlyph);
    const int index = UsaIndex(code);
    return index < 0 ? KROM_NO_GLYPH : Glyph(index);
  }
}

}  // namespace KS_EDITION_NS
