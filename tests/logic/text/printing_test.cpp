#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "host/gpu/libgpu.h"
#include "host/lang/lang_glyphs.h"
#include "logic/text/printing.h"
#include "logic/text/text_tables.h"

#define Printing KS_EDITION_NAME(Printing)

namespace KS_EDITION_NS {
namespace {

u16 Word(int x, int y) { return gVram[y * 1024 + x]; }

// The words a colour-0 font glyph leaves at (vx, vy).
bool FontGlyphAt(int slot, int vx, int vy) {
  for (int r = 0; r < 9; ++r)
    for (int h = 0; h < 2; ++h) {
      u16 want = 0;
      for (int i = 0; i < 4; ++i)
        if (BuiltinFont[slot][r] & (0x80 >> (4 * h + i))) want = static_cast<u16>(want | 4 << (4 * i));
      if (Word(vx + h, vy + r) != want) return false;
    }
  return true;
}

// Words with any ink in the text area (x 512..1023, y 0..255).
int InkedWords() {
  int n = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 512; x < 1024; ++x) n += Word(x, y) != 0;
  return n;
}

// A test glyph for a two-byte code: rows given, the rest blank.
u8 gTestGlyph[30];
LangKromRecord gTestRecord[1];
KromExtraGlyph gSavedExtra[KROM_EXTRA_COUNT];

// Makes `code` draw `rows` (16-pixel rows, top first): through the language
// pack's records in the USA/Asia edition, through the extra glyphs in the
// Japanese one.
void InjectWideGlyph(u16 code, const std::vector<unsigned>& rows) {
  std::memset(gTestGlyph, 0, sizeof gTestGlyph);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    gTestGlyph[2 * r] = static_cast<u8>(rows[r] >> 8);
    gTestGlyph[2 * r + 1] = static_cast<u8>(rows[r]);
  }
  if (kJapanese) {
    KromExtraGlyphs[0].code = code;
    std::memcpy(KromExtraGlyphs[0].glyph, gTestGlyph, 30);
    KromExtraGlyphs[1].code = 0;
  } else {
    gTestRecord[0].code = code;
    std::memcpy(gTestRecord[0].glyph, gTestGlyph, 30);
    gLangKromGlyphs = {gTestRecord, 1};
  }
}

// A code with no glyph of its own in either edition's table.
constexpr u16 kWideCode = 0xE5E1;

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    RECT all = {0, 0, 1024, 512};
    ClearImage(&all, 0, 0, 0);
    BuildGlyphMap(' ');
    std::memcpy(gSavedExtra, KromExtraGlyphs, sizeof gSavedExtra);
    for (auto& e : gStringTable) e = "";
  }
  void TearDown() override {
    std::memcpy(KromExtraGlyphs, gSavedExtra, sizeof gSavedExtra);
    gLangKromGlyphs = {nullptr, 0};
  }
};

struct PlaceCase {
  const char* text;
  int x, columns, layout;
  std::vector<std::vector<int>> glyphs;  // {slot, vx, vy}
};

TEST_F(Printing, OneBytePlacementWrapAndSubstitution) {
  if (kJapanese) GTEST_SKIP() << "the Japanese printer is two-byte only";
  gStringTable[5] = "Q";
  gStringTable[100] = "E";  // made visible: numbers above 100 land here
  const std::vector<PlaceCase> cases = {
      {"AB\nZ", 0, 2, 0, {{68, 513, 3}, {69, 515, 3}, {93, 513, 33}}},
      {"##", 0, 10, 0, {{42, 513, 3}}},
      {"#5Y", 0, 10, 0, {{84, 513, 3}, {92, 515, 3}}},
      {"#A", 0, 10, 0, {{68, 513, 3}}},
      {"a$", 0, 10, 0, {{68, 513, 3}, {0, 515, 3}}},
      {"ABCD", 220, 10, 1, {{68, 568, 3}, {69, 570, 3}, {70, 572, 3}, {71, 576, 3}}},
      {"ABCD", 212, 10, 0, {{68, 566, 3}, {69, 568, 3}, {70, 570, 3}, {71, 576, 3}}},
      {"#999X", 0, 10, 0, {{72, 513, 3}, {91, 515, 3}}},
      {"#123456789012345678901234567890", 0, 10, 0, {{72, 513, 3}}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.text);
    RECT all = {512, 0, 512, 256};
    ClearImage(&all, 0, 0, 0);
    PrintText(c.x, 0, c.columns, 0, 0, c.text, c.layout);
    int glyphWords = 0;
    for (const auto& g : c.glyphs) {
      EXPECT_TRUE(FontGlyphAt(g[0], g[1], g[2])) << "slot " << g[0] << " at " << g[1] << "," << g[2];
      for (int r = 0; r < 9; ++r) glyphWords += (Word(g[1], g[2] + r) != 0) + (Word(g[1] + 1, g[2] + r) != 0);
    }
    EXPECT_EQ(InkedWords(), glyphWords) << "ink outside the expected glyphs";
  }
}

TEST_F(Printing, SelfReferringSubstitutionEndsOnItsBudget) {
  gStringTable[7] = "#7";
  PrintText(0, 0, 10, 0, 0, "#7", 0);
  EXPECT_EQ(InkedWords(), 0);
}

TEST_F(Printing, FontGlyphWordsPerColour) {
  if (kJapanese) GTEST_SKIP() << "the Japanese edition has no one-byte font";
  struct Case {
    u8 row;
    int colour;
    u16 first;
  };
  // Highlight ink 8 carries its sign into the clear pixels after it.
  const std::vector<Case> cases = {{0x80, 1, 0xFFF8}, {0xF0, 1, 0x7878}, {0x60, 1, 0x0780},
                                   {0xF0, 0, 0x4444}, {0x90, 0, 0x4004}};
  const u8 saved = BuiltinFont[150][0];
  for (const Case& c : cases) {
    BuiltinFont[150][0] = c.row;
    DrawFontGlyph(150, 600, 10, c.colour);
    EXPECT_EQ(Word(600, 10), c.first) << std::hex << int(c.row) << " colour " << c.colour;
  }
  BuiltinFont[150][0] = saved;
  // Below line 246 and past slot 155 nothing is drawn.
  DrawFontGlyph(0, 700, 247, 0);
  DrawFontGlyph(156, 700, 100, 0);
  for (int r = 0; r < 9; ++r) {
    EXPECT_EQ(Word(700, 247 + r), 0);
    EXPECT_EQ(Word(700, 100 + r), 0);
  }
}

TEST_F(Printing, TwoByteSqueeze) {
  InjectWideGlyph(kWideCode, {0xFFFF, 0x8000, 0x4000, 0x1000});
  struct Case {
    int row, colour;
    u16 w0, w1, w2;
  };
  const std::vector<Case> cases = {{0, 0, 0x4444, 0x4444, 0x4444}, {0, 1, 0x8888, 0x8888, 0x8888},
                                   {1, 0, 0x0003, 0, 0},           {2, 0, 0x0021, 0, 0},
                                   {2, 1, 0x0065, 0, 0},           {3, 0, 0x0300, 0, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(DrawKromGlyph(kWideCode, 600, 20, c.colour), 0);
    EXPECT_EQ(Word(600, 20 + c.row), c.w0) << c.row << "/" << c.colour;
    EXPECT_EQ(Word(601, 20 + c.row), c.w1) << c.row << "/" << c.colour;
    EXPECT_EQ(Word(602, 20 + c.row), c.w2) << c.row << "/" << c.colour;
  }
  EXPECT_EQ(DrawKromGlyph(0x0101, 600, 40, 0), -1);
  if (!kJapanese) {
    InjectWideGlyph(0x8400, {0xFFFF});
    EXPECT_EQ(DrawKromGlyph(0x8400, 600, 40, 0), -1);
    EXPECT_EQ(DrawKromGlyph(0x8260, 600, 241, 0), -2);
  }
}

TEST_F(Printing, HalfLines) {
  // Every row inked, so the drawn rows show.
  InjectWideGlyph(kWideCode, std::vector<unsigned>(15, 0xFFFF));
  const std::string g = "\xE5\xE1";
  if (kJapanese) {
    // A "U" line and a "D" line with gap 0 complete each other's glyphs.
    PrintText(0, 0, 10, 0, 0, ("U" + g + "\nD" + g).c_str(), 0);
    for (int r = 0; r < 15; ++r) EXPECT_EQ(Word(512, r), 0x4444) << r;
    EXPECT_EQ(Word(512, 15), 0);
    // A "#" always substitutes in this edition.
    gStringTable[0] = "\xE5\xE1";
    RECT all = {512, 0, 512, 256};
    ClearImage(&all, 0, 0, 0);
    PrintText(0, 0, 10, 0, 0, "##", 0);
    EXPECT_EQ(Word(512, 0), 0x4444);
    EXPECT_EQ(Word(515, 0), 0x4444);
  } else {
    // The mark only shortens the next line step; glyphs stay whole.
    PrintSjisText(0, 0, 10, 2, 0, ("U" + g + "\n" + g).c_str(), 0);
    for (int r = 0; r < 15; ++r) EXPECT_EQ(Word(512, r), 0x4444) << r;
    EXPECT_EQ(Word(512, 10), 0x4444);  // second glyph at 8 + 2
    EXPECT_EQ(Word(512, 25), 0);
    EXPECT_EQ(Word(512, 24), 0x4444);
  }
}

TEST_F(Printing, HostTextReadsTheGameFont) {
  if (kJapanese) {
    EXPECT_EQ(PC_LangTextGlyph('A'), nullptr);
    return;
  }
  EXPECT_EQ(PC_LangTextGlyph('a'), BuiltinFont[68]);
  EXPECT_EQ(PC_LangTextGlyph('$'), nullptr);
  EXPECT_EQ(PC_LangTextGlyph(200), nullptr);
}

}  // namespace
}  // namespace KS_EDITION_NS
