// Experience numbers: the arithmetic on BigNumbers and the level thresholds.
#pragma once

#include <array>

#include "base/edition.h"
#include "base/big_number.h"
#include "base/types.h"

namespace KS_EDITION_NS {

inline constexpr int EXPERIENCE_ROWS = 113;  // rows 0..112

// Threshold of each level: a unit whose experience is at least row L-1 and
// below row L has level L. Row 0 is 0, row n is 2^(n+7) up to row 48 and
// 2^(n+15) from row 49 on.
extern std::array<BigNumber, EXPERIENCE_ROWS> ExperienceTable;

// 0 when a > b, 1 when a = b, 2 when a < b.
int CompareBigNumber(const BigNumber* a, const BigNumber* b);
// a = a + b, modulo 2^128.
void AddBigNumber(BigNumber* a, const BigNumber* b);
// a = a - b; callers never subtract a larger number (it wraps if they do).
void SubtractBigNumber(BigNumber* a, const BigNumber* b);
// destination = floor(source / divisor); source is unchanged and may be the
// destination. A divisor of 0 gives 0.
void DivideBigNumber(const BigNumber* source, BigNumber* destination, u16 divisor);

// Conversions to and from the platform's 128-bit integer.
unsigned __int128 BigNumberValue(const BigNumber& n);
BigNumber MakeBigNumber(unsigned __int128 value);

}  // namespace KS_EDITION_NS
