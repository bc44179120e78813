// Reads back what the drawers linked into an ordering table: each quad with
// the entry it hangs at, in the order DrawOTag would draw them.
#pragma once

#include <vector>

#include "editions/edition.h"
#include "host/gpu/libgpu.h"
#include "logic/core/display_buffers.h"

namespace KS_EDITION_NS {

struct LinkedQuad {
  int entry;
  const POLY_FT4* quad;
};

inline std::vector<LinkedQuad> CaptureOt(const OtToken* ot, int entries = FRAME_OT_SIZE) {
  std::vector<LinkedQuad> out;
  for (int i = 0; i < entries; ++i) {
    OtToken t = ot[i];
    while (t != 0 && t <= gOtTokenRegistry.count && gOtTokenRegistry.kind[t] == kOtPrimitive) {
      const auto* q = static_cast<const POLY_FT4*>(gOtTokenRegistry.ptr[t]);
      out.push_back({i, q});
      t = q->tag;
    }
  }
  return out;
}

// A fresh frame: buffer 0 current, its table cleared, no quad used.
inline void StartCaptureFrame() {
  gPrimBuffer = &PrimBuffer[0];
  ClearOTag(PrimBuffer[0].ot, FRAME_OT_SIZE);
  gPrimCount = 0;
}

}  // namespace KS_EDITION_NS
