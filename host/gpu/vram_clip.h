// The part of a rectangle that lies in video memory, as the transfers copy
// it: pixels that would fall outside are skipped.
#pragma once

#include <algorithm>

#include "base/edition.h"
#include "host/gpu/libgpu.h"

namespace KS_EDITION_NS {

// Columns c0..c1 and rows r0..r1 of a w x h rectangle at x, y (counted from
// its corner) that lie in video memory; nothing when c0 >= c1 or r0 >= r1.
struct VramClip {
  int c0, c1, r0, r1;
};
inline VramClip ClipToVram(int x, int y, int w, int h) {
  return {std::max(0, -x), std::min(w, kVramWidth - x), std::max(0, -y), std::min(h, kVramHeight - y)};
}

}  // namespace KS_EDITION_NS
