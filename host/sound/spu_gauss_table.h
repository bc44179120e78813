// The console sound processor's 4-point interpolation table ("Gaussian"
// table): 512 non-decreasing weights. For a fraction f in 0..255 the four
// weights used together are entries f, 255 - f, 256 + f and 511 - f; they sum
// to 32639..32641. Process-wide constant shared by both editions.
#pragma once

#include "base/types.h"

inline constexpr int SPU_GAUSS_ENTRIES = 512;

extern const s16 SPU_GAUSS_TABLE[SPU_GAUSS_ENTRIES];
