// Comparing experience numbers, the level thresholds and the full-width
// number texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/edition.h"
#include "logic/units/experience.h"
#include "logic/text/number_text.h"

namespace KS_EDITION_NS {
namespace {

BigNumber Digits(u16 d0, u16 d1, u16 d2, u16 d3, u16 d4, u16 d5, u16 d6, u16 d7) {
  return BigNumber{{d0, d1, d2, d3, d4, d5, d6, d7}};
}

// The value of a number that fits 64 bits (the upper digits must be 0).
unsigned __int128 Value(const BigNumber& n) {
  unsigned __int128 v = 0;
  for (u16 d : n.digits) v = (v << 16) | d;
  return v;
}

TEST(KS_EDITION_NAME(CompareBigNumber), OrdersByTheMostSignificantDifferingDigit) {
  struct Case {
    BigNumber a, b;
    int expected;
  } cases[] = {
      {Digits(0, 0, 0, 0, 0, 0, 0, 5), Digits(0, 0, 0, 0, 0, 0, 0, 5), 1},
      {Digits(0, 0, 0, 0, 0, 0, 0, 1), Digits(0, 0, 0, 0, 0, 0, 1, 0), 2},
      {Digits(0, 0, 0, 0, 0, 0, 1, 0), Digits(0, 0, 0, 0, 0, 0, 0, 0xFFFF), 0},
      {Digits(1, 0, 0, 0, 0, 0, 0, 0), Digits(0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF), 0},
      {Digits(0x8000, 0, 0, 0, 0, 0, 0, 0), Digits(0x7FFF, 0, 0, 0, 0, 0, 0, 0), 0},  // digits are unsigned
      {Digits(2, 3, 0, 0, 0, 0, 0, 9), Digits(2, 3, 0, 0, 0, 0, 1, 0), 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareBigNumber(&c.a, &c.b), c.expected) << std::hex << (unsigned long long)c.a.digits[7];
    // The reversed comparison mirrors it.
    EXPECT_EQ(CompareBigNumber(&c.b, &c.a), 2 - c.expected);
  }
}

TEST(KS_EDITION_NAME(ExperienceTable), ThresholdsDoubleAndSkipFromTwoToTheFiftyFiveToTwoToTheSixtyFour) {
  struct Row {
    int row;
    int bit;  // -1: zero
  } rows[] = {{0, -1}, {1, 8}, {2, 9}, {8, 15}, {9, 16}, {48, 55}, {49, 64}, {50, 65}, {112, 127}};
  for (const Row& r : rows) {
    const unsigned __int128 want = r.bit < 0 ? 0 : (unsigned __int128)1 << r.bit;
    EXPECT_TRUE(Value(ExperienceTable[r.row]) == want) << "row " << r.row;
  }
  // Every row above the previous one: a level is found by walking the rows.
  for (int row = 1; row < EXPERIENCE_ROWS; ++row)
    ASSERT_EQ(CompareBigNumber(&ExperienceTable[row], &ExperienceTable[row - 1]), 0) << row;
}

std::string FullWidth(s32 value, int width) {
  char buf[40];
  std::memset(buf, 'Z', sizeof buf);
  FormatFullWidthNumber(value, buf, width);
  // Shown as: '_' for a full-width space, the digit for a full-width digit,
  // and whatever bytes follow as '?' until the guard.
  std::string out;
  for (int i = 0; i + 1 < static_cast<int>(sizeof buf); i += 2) {
    const u8 lead = static_cast<u8>(buf[i]), trail = static_cast<u8>(buf[i + 1]);
    if (lead == 'Z') break;
    if (lead == 0x81 && trail == 0x40) out += '_';
    else if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) out += static_cast<char>('0' + trail - 0x4F);
    else out += '?';
  }
  return out;
}

TEST(KS_EDITION_NAME(FormatFullWidthNumber), RightAlignsInFullWidthPositions) {
  struct Case {
    s32 value;
    int width;
    const char* shown;
  } cases[] = {
      {305, 4, "_305"},        {0, 3, "__0"},       {7, 1, "7"},          {7, 0, "7"},
      {1000, 4, "1000"},       {990000, 6, "990000"}, {100, 3, "100"},    {10, 6, "____10"},
      // Beyond the positions: all nines rather than a byte past the digits.
      {1234, 2, "99"},         {12, 1, "9"},         {-5, 3, "__0"},
      {2147483647, 10, "2147483647"}, {42, 8, "______42"},
  };
  for (const Case& c : cases) EXPECT_EQ(FullWidth(c.value, c.width), c.shown) << c.value << " in " << c.width;
}

}  // namespace
}  // namespace KS_EDITION_NS
