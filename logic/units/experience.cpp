/*
 * Experience is held as eight 16-bit digits, most significant first, and the arithmetic converts
 * each operand to an unsigned 128-bit integer, works there and converts back. The level table is
 * built at compile time from single set bits, one per row.
 */
#include "logic/units/experience.h"

#include <array>

namespace KS_EDITION_NS {

namespace {

constexpr BigNumber PowerOfTwo(int bit) {
  BigNumber n{};
  // digits[7] holds bits 0..15, digits[0] bits 112..127.
  n.digits[7 - bit / 16] = static_cast<u16>(1u << (bit % 16));
  return n;
}

constexpr std::array<BigNumber, EXPERIENCE_ROWS> BuildExperienceTable() {
  std::array<BigNumber, EXPERIENCE_ROWS> t{};
  // Row 0 stays zero from the value-initialised array; rows 1..48 take bits 8..55 and rows 49..112
  // take bits 64..127, so no bits in between are used.
  for (int row = 1; row < EXPERIENCE_ROWS; ++row) t[row] = PowerOfTwo(row <= 48 ? row + 7 : row + 15);
  return t;
}

}  // namespace

// Constant-initialised, yet an ordinary global: the balance patches work on
// the game's tables in place.
std::array<BigNumber, EXPERIENCE_ROWS> ExperienceTable = BuildExperienceTable();

int CompareBigNumber(const BigNumber* a, const BigNumber* b) {
  for (int i = 0; i < 8; ++i) {
    // The first differing digit from digits[0] decides, because digits[0] is the most significant.
    if (a->digits[i] != b->digits[i]) return a->digits[i] > b->digits[i] ? 0 : 2;
  }
  return 1;
}

unsigned __int128 BigNumberValue(const BigNumber& n) {
  unsigned __int128 v = 0;
  // digits[0] is shifted in first, so it ends in the top 16 bits.
  for (u16 d : n.digits) v = (v << 16) | d;
  return v;
}

BigNumber MakeBigNumber(unsigned __int128 value) {
  BigNumber n{};
  for (int i = 7; i >= 0; --i) {
    n.digits[i] = static_cast<u16>(value & 0xFFFF);
    value >>= 16;
  }
  return n;
}

void AddBigNumber(BigNumber* a, const BigNumber* b) { *a = MakeBigNumber(BigNumberValue(*a) + BigNumberValue(*b)); }

void SubtractBigNumber(BigNumber* a, const BigNumber* b) {
  *a = MakeBigNumber(BigNumberValue(*a) - BigNumberValue(*b));
}

void DivideBigNumber(const BigNumber* source, BigNumber* destination, u16 divisor) {
  *destination = divisor == 0 ? BigNumber{} : MakeBigNumber(BigNumberValue(*source) / divisor);
}

}  // namespace KS_EDITION_NS
