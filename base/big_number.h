// The game's 128-bit unsigned counter (experience and its thresholds): eight
// 16-bit digits, most significant first, exactly as records store it.
#pragma once

#include "base/types.h"

struct BigNumber {
  u16 digits[8];
};
static_assert(sizeof(BigNumber) == 16);
