// Fixed-point vector types of the console geometry interface (4096 = 1.0).
// Shared by both editions; they carry no state.
#pragma once

#include "base/types.h"

// Short vector: a geometry-space point or offset. `pad` completes the 8-byte
// record the console interface expects.
struct SVECTOR {
  s16 vx;
  s16 vy;
  s16 vz;
  s16 pad;
};
static_assert(sizeof(SVECTOR) == 8);
