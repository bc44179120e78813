// Krom2RawAdd: the console's kanji ROM lookup, served from the built-in
// glyph table (host/start/krom_layout.h).
#pragma once

#include <cstdint>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// What Krom2RawAdd answers for a code without a glyph: all bits set.
inline constexpr std::uintptr_t KROM_NO_GLYPH = ~std::uintptr_t{0};

// The address of the 30-byte glyph of a Shift-JIS code (lead byte high), or
// KROM_NO_GLYPH. The USA/Asia edition asks the language pack first and has
// punctuation, digits and Latin letters; the Japanese edition has the
// non-kanji and the first-level kanji.
std::uintptr_t Krom2RawAdd(u16 code);

// The language pack's glyph for a code, asked first in the USA/Asia edition;
// null when the pack has none (pc/lang fills this).
extern const u8* (*gKromPackGlyph)(u16 code);  // PC_LangKromGlyph

}  // namespace KS_EDITION_NS
