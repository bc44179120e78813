// Until the high-resolution memory is built the scale is 1 and nothing is
// ever allocated, mirrored or presented from it; the native fill is real.
#include "host/gpu/hires_vram.h"

#include <algorithm>

#include "host/gpu/libgpu.h"
#include "host/gpu/pixel.h"

namespace KS_EDITION_NS {

u16* gHiresVram = nullptr;

s32 PC_GetInternalScale() { return 1; }
void PC_SetInternalScale(int) {}
void PC_HiresEnsure() {}
int PC_HiresActive() { return 0; }
void PC_HiresMirrorRect(int, int, int, int) {}
void PC_PresentHires(int, int, int, int) {}

void PC_VramFill(int x, int y, int w, int h, int r, int g, int b) {
  const u16 colour = PixelFromRgb8(r, g, b);
  // Rows and columns outside video memory are skipped; nothing wraps.
  const int x0 = std::max(x, 0), x1 = std::min(x + w, kVramWidth);
  const int y0 = std::max(y, 0), y1 = std::min(y + h, kVramHeight);
  if (x0 < x1) {
    for (int row = y0; row < y1; row++) std::fill(&gVram[row * kVramWidth + x0], &gVram[row * kVramWidth + x1], colour);
  }
  PC_HiresMirrorRect(x, y, w, h);
}

}  // namespace KS_EDITION_NS
