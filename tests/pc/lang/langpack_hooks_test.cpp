// The language pack's hooks, with a pack and without one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/gpu/libgpu.h"
#include "host/lang/lang_glyphs.h"
#include "logic/text/printing.h"
#include "tests/pc/lang/lang_pack_fixture.h"

#define LangUtf8 KS_EDITION_NAME(LangUtf8)
#define LangHooks KS_EDITION_NAME(LangHooks)
#define LangNoPack KS_EDITION_NAME(LangNoPack)

namespace KS_EDITION_NS {
namespace {

using langtest::PackFolder;

// Builds a glyph's ink rows, one byte per row, from a brace list.
kslang::Bytes Rows(std::initializer_list<u8> rows) { return kslang::Bytes(rows); }

// PC_Utf8Decode returns a multi-byte sequence's length and writes its code point, or returns 0. It
// returns 0 for a plain ASCII byte, an over-long lead, a lead above F4, a stray continuation byte,
// a bad second byte, or a sequence cut off by the terminator. Surrogates and code points above
// U+10FFFF are not refused.
TEST(LangUtf8, DecodeLengthsAndCodePoints) {
  struct Case {
    std::string bytes;
    int length;
    u32 code;
  } cases[] = {
      {"A", 0, 0},
      {"\xC1\x81", 0, 0},  // over-long lead refused
      {"\xC2\xA9", 2, 0xA9},
      {"\xC3\xA9x", 2, 0xE9},
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE3\x81\x82", 3, 0x3042},
      {"\xED\xA0\x80", 3, 0xD800},  // a surrogate passes as it is
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xF4\x90\x80\x80", 4, 0x110000},  // above the range, decoded as it is
      {"\xF5\x80\x80\x80", 0, 0},
      {"\xE3\x81", 0, 0},  // ends at the terminator
      {"\xE3\x41\x82", 0, 0},
      {"\x80", 0, 0},
  };
  for (const Case& c : cases) {
    u32 code = 0;
    EXPECT_EQ(PC_Utf8Decode(reinterpret_cast<const u8*>(c.bytes.c_str()), &code), c.length) << c.bytes;
    // The code is compared only where decoding succeeded, since a 0 return promises nothing about
    // it.
    if (c.length) {
      EXPECT_EQ(code, c.code) << c.bytes;
    }
  }
  // Pins the literal-key function on two fixed inputs, so any change to its output fails here.
  EXPECT_EQ(ks::LangLiteralKey(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(ks::LangLiteralKey("a"), 0xaf63dc4c8601ec8cull);
}

// With neither KS_LANGPACK nor KS_LANG set, every hook falls through. Literals come back as the
// same pointer and no glyph is drawn or found. No name or folder is given, the read buffer is
// untouched and nothing is printed.
TEST(LangNoPack, HooksGiveTheGamesOwnAnswers) {
  kstest::ScopedEnv none("KS_LANGPACK", nullptr);
  kstest::ScopedEnv noLang("KS_LANG", nullptr);
  ::testing::internal::CaptureStderr();
  const char* text = "Chap.";
  EXPECT_EQ(PC_LangLiteral(text), text);
  const u8 bytes[] = {0xC3, 0xA9, 0};
  // Every nonzero single byte returns 0 and leaves the cursor where it was, so the game draws it
  // itself.
  for (int b = 1; b < 256; ++b) {
    const u8 one[] = {static_cast<u8>(b), 0};
    const u8* cursor = one;
    EXPECT_EQ(PC_LangDrawGlyph(&cursor, 600, 0, 0), 0) << b;
    EXPECT_EQ(cursor, one);
  }
  EXPECT_EQ(PC_LangUtf8Length(bytes), 0);
  EXPECT_EQ(PC_LangItemNamesReplaced(), 0);
  EXPECT_EQ(PC_LangPackBackgroundsDir(), nullptr);
  EXPECT_STREQ(PC_LangPackName(), "");
  EXPECT_EQ(PC_LangWideTextGlyph('#'), nullptr) << "# has no full-width form";
  u8 dest[4] = {1, 2, 3, 4};
  PC_LangDialogueFile(0, 1, dest);
  EXPECT_EQ(dest[0], 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

class LangHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kJapanese) GTEST_SKIP() << "the Japanese edition's hooks are stubs (LangNoPack checks them)";
  }
  PackFolder pack_;
};

TEST_F(LangHooks, LiteralsMatchExactBytesFirstInFileOrder) {
  pack_.Load({kslang::LiteralSection({{"Load", "Charger"}, {"Save ", "Sauver"}, {"Load", "second"}}),
              kslang::LiteralSection({{"Items\nMagic", "Objets\nMagie"}, {"Quit", "Quitter"}, {"Quit", "no"}})});
  // The second section's table replaced the first's.
  const char* load = "Load";
  // Unmatched text returns the very pointer passed, not a copy.
  EXPECT_EQ(PC_LangLiteral(load), load);
  EXPECT_STREQ(PC_LangLiteral("Items\nMagic"), "Objets\nMagie");
  // The first entry for a key in the section wins over the later "no".
  EXPECT_STREQ(PC_LangLiteral("Quit"), "Quitter");
  const char* quitSpace = "Quit ";
  // Matching is on exact bytes, so a trailing space misses.
  EXPECT_EQ(PC_LangLiteral(quitSpace), quitSpace);
  // The translation is not itself a key, so feeding it back returns it unchanged, and the pointer
  // compare shows that each lookup gives the same storage.
  EXPECT_EQ(PC_LangLiteral(PC_LangLiteral("Quit")), PC_LangLiteral("Quit")) << "a stable answer";
}

TEST_F(LangHooks, GlyphSearchFindsEveryStoredCode) {
  // The stored codes run past 0x7FFFFFFF up to 0xFFFFFFFE, so every one must be found wherever it
  // falls in the search.
  const std::vector<u32> codes = {0x20, 0xE9, 0x3042, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE};
  std::vector<kslang::Glyph> font, font16;
  for (u32 c : codes) {
    // Each glyph's bytes are its code's low byte (plus one for the 30-byte wide font), so a hit
    // can be told from a neighbour's; index 29 is a wide glyph's last byte.
    font.push_back({c, 0, kslang::Bytes(9, static_cast<u8>(c))});
    font16.push_back({c, 0, kslang::Bytes(30, static_cast<u8>(c + 1))});
  }
  pack_.Load({kslang::GlyphSection(ks::kLangFont, font), kslang::GlyphSection(ks::kLangFont16, font16),
              kslang::GlyphSection(ks::kLangKrom, {{0x8140, 0, kslang::Bytes(30, 7)}, {0x889F, 0, {}}})});
  for (u32 c : codes) {
    ASSERT_NE(PC_LangTextGlyph(c), nullptr) << std::hex << c;
    EXPECT_EQ(PC_LangTextGlyph(c)[0], static_cast<u8>(c));
    ASSERT_NE(PC_LangWideTextGlyph(c), nullptr) << std::hex << c;
    EXPECT_EQ(PC_LangWideTextGlyph(c)[29], static_cast<u8>(c + 1));
  }
  // Codes beside stored ones, and both ends of the u32 range, find nothing.
  for (u32 c : {0u, 0x21u, 0x3041u, 0xFFFFFFFFu}) EXPECT_EQ(PC_LangFontGlyph(c), nullptr) << std::hex << c;
  EXPECT_EQ(PC_LangKromGlyph(0x8140)[0], 7);
  // A KROM glyph stored with no bytes still counts as present.
  EXPECT_NE(PC_LangKromGlyph(0x889F), nullptr);
  EXPECT_EQ(PC_LangKromGlyph(0x8141), nullptr);
  // Characters the pack lacks fall back to the game's and the console's glyphs.
  EXPECT_EQ(PC_LangTextGlyph('a'), BuiltinFont[68]);
  EXPECT_NE(PC_LangWideTextGlyph('A'), nullptr);
  EXPECT_EQ(PC_LangWideTextGlyph('#'), nullptr);
}

TEST_F(LangHooks, CharmapRecordsAreCheckedOneByOne) {
  const kslang::Bytes ink = Rows({0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x42, 0, 0});
  // The first two records apply. The last four are refused, each named on one line, and none of
  // them writes the map or the font. An all-zero ink maps its code but keeps the font's own glyph,
  // as font[70] shows.
  pack_.Load({kslang::CharmapSection({
      {'~', 150, ink},                 // written and mapped
      {'$', 70, kslang::Bytes(9, 0)},  // mapped, glyph kept
      {'^', 1, ink},
      {'`', 128, ink},
      {128, 20, ink},
      {'|', 156, ink},
  })});
  u8 map[128] = {};
  u8 font[156][9] = {};
  font[70][0] = 0x99;
  ::testing::internal::CaptureStderr();
  // The font is passed with its glyph count of 156, so slot 156 is one past its end.
  PC_LangApplyCharmap(map, font, 156);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[lang] charmap: bad record code=94 slot=1 -- skipped\n"
            "[lang] charmap: bad record code=96 slot=128 -- skipped\n"
            "[lang] charmap: bad record code=128 slot=20 -- skipped\n"
            "[lang] charmap: bad record code=124 slot=156 -- skipped\n");
  EXPECT_EQ(map[static_cast<u8>('~')], 150);
  EXPECT_EQ(std::memcmp(font[150], ink.data(), 9), 0);
  EXPECT_EQ(map[static_cast<u8>('$')], 70);
  EXPECT_EQ(font[70][0], 0x99);
  EXPECT_EQ(map[static_cast<u8>('^')] + map[static_cast<u8>('`')] + map[static_cast<u8>('|')], 0);
  EXPECT_EQ(font[1][0] + font[128][0] + font[20][0], 0);
  // The pointer compare shows the very array is kept, not a copy.
  EXPECT_EQ(gLangGameFont.glyphMap, map) << "recorded for the host's text";
  // A section too short for its count applies nothing.
  kslang::Section cut = kslang::CharmapSection({{'~', 150, ink}, {'$', 70, ink}});
  // Dropping the last byte leaves 25 B, short of two records, and not even the whole first record
  // is applied.
  cut.payload.pop_back();
  pack_.Load({cut});
  u8 map2[128] = {};
  ::testing::internal::CaptureStderr();
  PC_LangApplyCharmap(map2, font, 156);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[lang] charmap section truncated (2 records, 25 B)\n");
  EXPECT_EQ(map2[static_cast<u8>('~')], 0);
}

// A font-sheet upload of w x h words whose ink cell (rows 18..26, words 8-9)
// holds the given nibbles.
std::vector<u16> Sheet(int w, int h, const std::vector<u16>& cellWords) {
  std::vector<u16> px(static_cast<std::size_t>(w * h), 0);
  // Word i goes to row 18 + i/2, column 8 + i%2, two words per row. So {0x7777, 0x0070, 0x3300}
  // fills row 18 and the left word of row 19.
  for (std::size_t i = 0; i < cellWords.size(); ++i) px[(18 + i / 2) * w + 8 + i % 2] = cellWords[i];
  return px;
}

TEST_F(LangHooks, FontSheetStampingFindsTheSheetAndItsInk) {
  // Slot 33: cell row 1 (lines 9..17), word columns 2-3.
  pack_.Load({kslang::CharmapSection(
      {{'~', 33, Rows({0x81, 0, 0, 0, 0, 0, 0, 0, 0xF0})}, {'$', 1, Rows({0xFF})}, {'%', 40, kslang::Bytes(9, 0)}})});
  // The ink is the most common nonzero nibble in the cell, as five 7s against two 3s show. A tie
  // takes the lower value, and it is 4 when the cell is empty or the upload ends before row 27.
  struct Case {
    int x, y, w, h;
    std::vector<u16> cell;
    int ink;  // -1: not stamped
  } cases[] = {
      {640, 256, 64, 64, {0x7777, 0x0070, 0x3300}, 7},
      {640, 256, 64, 64, {0x3377, 0x0000}, 3},  // a tie: the lower value
      {640, 256, 64, 64, {}, 4},                // nothing there: 4
      {640, 256, 64, 26, {}, 4},                // too short to look at
      {640, 256, 63, 64, {}, -1},
      {641, 256, 64, 64, {}, -1},
      {640, 255, 64, 64, {}, -1},
  };
  for (const Case& c : cases) {
    std::vector<u16> px = Sheet(c.w, c.h, c.cell);
    if (c.h < 27) px.assign(static_cast<std::size_t>(c.w * c.h), 0);
    const std::vector<u16> before = px;
    // Only an upload at (640, 256) exactly 64 words wide is taken for the sheet; one word or line
    // off, it comes back unchanged.
    PC_LangStampFontSheet(c.x, c.y, c.w, c.h, px.data());
    if (c.ink < 0) {
      EXPECT_EQ(px, before) << c.x << "," << c.y << " " << c.w;
      continue;
    }
    const u16 ink = static_cast<u16>(c.ink);
    // Each word holds four 4-bit pixels, lowest nibble first. So row 0x81 puts ink in the left
    // word's low nibble and at ink<<12 in the right word, and the last row, 0xF0, fills the left
    // word and leaves the right at 0.
    EXPECT_EQ(px[9 * c.w + 2], ink) << "row 0x81, left word";
    EXPECT_EQ(px[9 * c.w + 3], ink << 12) << "row 0x81, right word";
    EXPECT_EQ(px[17 * c.w + 2], ink | ink << 4 | ink << 8 | ink << 12);
    EXPECT_EQ(px[17 * c.w + 3], 0);
    EXPECT_EQ(px[0 * c.w + 2], 0) << "slot 1 is never stamped";
  }
  // A cell whose rows would pass the upload's height is left alone.
  std::vector<u16> low(64 * 17, 0);
  PC_LangStampFontSheet(640, 256, 64, 17, low.data());
  EXPECT_EQ(low, std::vector<u16>(64 * 17, 0));
}

TEST_F(LangHooks, DrawGlyphDrawsConsumesAndReportsMissingOnce) {
  const kslang::Bytes e = Rows({0x3C, 0x42, 0x7E, 0x40, 0x3C, 0, 0, 0, 0x08});
  pack_.Load({kslang::GlyphSection(ks::kLangFont, {{0xE9, 0, e}})});
  const u8 text[] = {0xC3, 0xA9, 'x', 0};
  const u8* cursor = text;
  // U+E9 (C3 A9) is in the pack, so the call returns 1 and moves the cursor past both bytes.
  ASSERT_EQ(PC_LangDrawGlyph(&cursor, 600, 40, 0), 1);
  EXPECT_EQ(cursor, text + 2);
  u16 want[18];
  // The expected VRAM words, nine rows of two at (600, 40), come from FontGlyphWords on the same
  // rows.
  FontGlyphWords(e.data(), 0, want);
  for (int r = 0; r < 9; ++r)
    for (int w = 0; w < 2; ++w) EXPECT_EQ(gVram[(40 + r) * kVramWidth + 600 + w], want[r * 2 + w]) << r;
  // The length is 2 for the two-byte sequence and 0 at a plain byte.
  EXPECT_EQ(PC_LangUtf8Length(text), 2);
  EXPECT_EQ(PC_LangUtf8Length(text + 2), 0);
  // Below line 246 the character is passed over without drawing.
  cursor = text;
  gVram[247 * kVramWidth + 600] = 0x1234;
  EXPECT_EQ(PC_LangDrawGlyph(&cursor, 600, 247, 0), 1);
  EXPECT_EQ(cursor, text + 2);
  EXPECT_EQ(gVram[247 * kVramWidth + 600], 0x1234);
  // One-byte characters and broken sequences are the game's.
  const u8 plain[] = {'A', 0xC3, 'x', 0};
  for (const u8* at : {plain, plain + 1}) {
    cursor = at;
    EXPECT_EQ(PC_LangDrawGlyph(&cursor, 600, 40, 0), 0);
    EXPECT_EQ(cursor, at);
  }
  // Missing glyphs: the first 16 are reported once each, later ones every time.
  std::string said, want2;
  for (int round = 0; round < 2; ++round) {
    // Seventeen codes, U+0100..U+0110, of which the first sixteen fill the record of reported
    // codes, so only U+0110 is said again in round two.
    for (u32 c = 0x100; c < 0x111; ++c) {
      const u8 seq[] = {static_cast<u8>(0xC0 | c >> 6), static_cast<u8>(0x80 | (c & 0x3F)), 0};
      cursor = seq;
      ::testing::internal::CaptureStderr();
      // A missing glyph is still consumed and returns 1, leaving its cell blank.
      EXPECT_EQ(PC_LangDrawGlyph(&cursor, 600, 40, 0), 1);
      said += ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(cursor, seq + 2);
      char line[64];
      std::snprintf(line, sizeof line, "[lang] no glyph for U+%04X -- drawn blank\n", c);
      if (round == 0 || c == 0x110) want2 += line;
    }
  }
  EXPECT_EQ(said, want2);
}

TEST_F(LangHooks, DialogueFilesReplaceReadsThatStartAtTheirSector) {
  kslang::Bytes file(10000);
  // Bytes run 1..200, so the 0xEE fill never appears in the file and any replaced byte differs
  // from it.
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<u8>(i % 200 + 1);  // never 0xEE
  pack_.Load(
      {kslang::TextFileSection(500, file), kslang::TextFileSection(500, {9}), kslang::TextFileSection(900, {1, 2, 3})});
  // Three sectors give 3 × 2048 = 6144 bytes. Five would give 10240, but the file ends at 10000,
  // leaving 240 of the fill. At sector 500 the first file given is used, not the one-byte {9}.
  struct Case {
    s32 lba, sectors;
    std::size_t replaced;  // bytes that changed from the disc's 0xEE
    u8 first;
  } cases[] = {
      {500, 3, 6144, 1},   // three sectors of a longer file
      {500, 5, 10000, 1},  // a read past the file keeps the disc's rest
      {501, 2, 0, 0xEE},   // inside the file's sectors: not substituted
      {900, 1, 3, 1},     {500, 0, 0, 0xEE},
  };
  for (const Case& c : cases) {
    std::vector<u8> buf(5 * 2048, 0xEE);
    PC_LangDialogueFile(c.lba, c.sectors, buf.data());
    std::size_t changed = 0;
    while (changed < buf.size() && buf[changed] != 0xEE) ++changed;
    EXPECT_EQ(changed, c.replaced) << c.lba << " x" << c.sectors;
    EXPECT_EQ(buf[0], c.first);
    // The rest must all still be the fill, so a substitution is always one prefix from the
    // buffer's start.
    EXPECT_EQ(std::count(buf.begin() + static_cast<long>(changed), buf.end(), 0xEE),
              static_cast<long>(buf.size() - changed));
  }
}

TEST_F(LangHooks, TerrainTextOnlyWhenTheSizesMatch) {
  kslang::Bytes labels(120, 'L');
  pack_.Load({kslang::FixedSection(10, labels)});
  u8 table[120];
  std::memset(table, 'r', sizeof table);
  ::testing::internal::CaptureStderr();
  // A size one byte off is refused with a line and writes nothing.
  PC_LangApplyTerrainText(table, 119);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[lang] terrainText: pack has 120 B, the table is 119 B -- skipped\n");
  EXPECT_EQ(table[0], 'r');
  PC_LangApplyTerrainText(table, 120);
  // The table holds ten 12-byte labels, and though the pack's bytes are all 'L', each reads back
  // as 11 'L's and a terminator.
  for (int label = 0; label < 10; ++label)
    EXPECT_EQ(std::string(reinterpret_cast<char*>(table + 12 * label)), std::string(11, 'L')) << label;
}

TEST_F(LangHooks, BackgroundsFolderEvenWithoutStrings) {
  // With only a manifest and the folder, no strings.bin is needed for the folder to be found.
  kstest::WriteFile(pack_.path() + "/manifest.json", langtest::UsaManifest());
  ASSERT_EQ(mkdir((pack_.path() + "/backgrounds").c_str(), 0755), 0);
  pack_.Reload();
  ASSERT_NE(PC_LangPackBackgroundsDir(), nullptr);
  EXPECT_EQ(std::string(PC_LangPackBackgroundsDir()), pack_.path() + "/backgrounds");
  rmdir((pack_.path() + "/backgrounds").c_str());
  // The folder is looked up at load, so removing it changes nothing until Reload.
  EXPECT_NE(PC_LangPackBackgroundsDir(), nullptr) << "decided once";
  pack_.Reload();
  EXPECT_EQ(PC_LangPackBackgroundsDir(), nullptr);
}

TEST(LangNoPack, JapaneseEditionLoadsNothing) {
  if (!kJapanese) GTEST_SKIP() << "the USA/Asia edition's hooks are checked above";
  PackFolder pack;
  kstest::ScopedEnv verbose("KS_VERBOSE", "1");
  // Even a pack holding a glyph, a literal and a dialogue file, with KS_VERBOSE on, loads nothing
  // in this edition.
  const std::string said = pack.Load({kslang::GlyphSection(ks::kLangFont, {{0xE9, 0, kslang::Bytes(9, 1)}}),
                                      kslang::LiteralSection({{"Quit", "Quitter"}}), kslang::TextFileSection(5, {1})});
  ::testing::internal::CaptureStderr();
  PC_LangPackVSyncHook();
  const char* quit = "Quit";
  EXPECT_EQ(PC_LangLiteral(quit), quit);
  const u8 e[] = {0xC3, 0xA9, 0};
  const u8* cursor = e;
  EXPECT_EQ(PC_LangDrawGlyph(&cursor, 600, 0, 0), 0);
  EXPECT_EQ(PC_LangTextGlyph(0xE9), nullptr);
  EXPECT_EQ(PC_LangDecodeUtf8(e, nullptr), 0);
  EXPECT_EQ(PC_LangPackBackgroundsDir(), nullptr);
  EXPECT_STREQ(PC_LangPackName(), "");
  u8 dest[2] = {7, 7};
  PC_LangDialogueFile(5, 1, dest);
  EXPECT_EQ(dest[0], 7);
  // The load's output and the hooks' output together must be empty.
  EXPECT_EQ(said + ::testing::internal::GetCapturedStderr(), "") << "no [lang] line in this edition";
}

}  // namespace
}  // namespace KS_EDITION_NS
