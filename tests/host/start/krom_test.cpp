// Krom2RawAdd on the built-in glyph table: which codes have glyphs at which
// index in each edition, and a language pack's glyph taking precedence.
#include <gtest/gtest.h>

#include <cstring>

#include "base/edition.h"
#include "host/lang/lang_glyphs.h"
#include "host/start/krom.h"
#include "host/start/krom_layout.h"

#define Krom KS_EDITION_NAME(Krom)

namespace KS_EDITION_NS {
namespace {

constexpr int kNone = -1;

int IndexOf(std::uintptr_t address) {
  if (address == KROM_NO_GLYPH) return kNone;
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(kKromGlyphs[0]);
  EXPECT_EQ((address - base) % krom::kGlyphBytes, 0u);
  return static_cast<int>((address - base) / krom::kGlyphBytes);
}

bool HasInk(int index) {
  for (u8 b : kKromGlyphs[index]) {
    if (b) return true;
  }
  return false;
}

TEST(Krom, CodesMapToTheirGlyphIndex) {
  struct Case {
    u16 code;
    int usa, japan;
  } cases[] = {
      {0x8140, 0, 0},          // ideographic space
      {0x8141, 1, 1},
      {0x817C, 60, 60},        // minus sign, the last of row 1 the USA edition has
      {0x817D, kNone, 61},
      {0x8182, kNone, 65},     // trail bytes from 0x80 on skip 0x7F
      {0x8194, 83, 83},        // number sign
      {0x824F, 147, 147},      // full-width 0
      {0x8258, 156, 156},      // full-width 9
      {0x8260, 157, 157},      // full-width A
      {0x829A, 208, 208},      // full-width z
      {0x82A0, kNone, 210},    // row 4, cell 2
      {0x889F, kNone, 524},    // the first kanji
      {0x9872, kNone, 3488},   // row 47, cell 51: the last
      {0x9873, kNone, kNone},  // row 47 beyond cell 51
      {0x857F, kNone, kNone},  // trail byte 0x7F
      {0x8540, kNone, kNone},  // row 9
      {0x81AD, kNone, kNone},  // row 2, cell 14 + 1: between segments
      {0x8040, kNone, kNone},  // lead byte below 0x81
      {0x9940, kNone, kNone},  // lead byte above 0x98
      {0x813F, kNone, kNone},  // trail byte below 0x40
      {0x81FD, kNone, kNone},  // trail byte above 0xFC
      {0x0041, kNone, kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IndexOf(Krom2RawAdd(c.code)), kJapanese ? c.japan : c.usa) << std::hex << c.code;
  }
}

TEST(Krom, TheTableHoldsTheFontsGlyphs) {
  EXPECT_FALSE(HasInk(0));    // the ideographic space is blank
  EXPECT_TRUE(HasInk(157));   // A
  EXPECT_TRUE(HasInk(208));   // z
  EXPECT_TRUE(HasInk(524));   // the first kanji
  EXPECT_TRUE(HasInk(3488));  // the last
  // Full-width 0 and O differ.
  EXPECT_NE(std::memcmp(kKromGlyphs[147], kKromGlyphs[157 + 14], krom::kGlyphBytes), 0);
}

TEST(Krom, APacksGlyphComesFirstInTheUsaEdition) {
  static const LangKromRecord kPack[] = {{0x8150, {1}}, {0x8260, {2}}, {0x8540, {3}}};
  gLangKromGlyphs = {kPack, 3};
  struct Case {
    u16 code;
    const u8* pack;  // the pack's glyph, or null
    int table;       // the table's index in the Japanese edition
  } cases[] = {
      {0x8260, kPack[1].glyph, 157},  // the pack's A, not glyph 157
      {0x8540, kPack[2].glyph, kNone},  // a code the table does not have
      {0x8150, kPack[0].glyph, 16},
      {0x8261, nullptr, 158},         // B: the pack has none
  };
  for (const Case& c : cases) {
    const std::uintptr_t got = Krom2RawAdd(c.code);
    if (kJapanese) {
      EXPECT_EQ(IndexOf(got), c.table) << std::hex << c.code;  // no packs there
    } else if (c.pack) {
      EXPECT_EQ(got, reinterpret_cast<std::uintptr_t>(c.pack)) << std::hex << c.code;
    } else {
      EXPECT_EQ(IndexOf(got), c.table) << std::hex << c.code;
    }
  }
  gLangKromGlyphs = {};
}

}  // namespace
}  // namespace KS_EDITION_NS
