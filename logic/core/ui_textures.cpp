/*
 * Copies the four interface rectangles between video memory and gUiTextures, packed back to back
 * in table order; saving and uploading share one walk that waits for the transfers to end.
 */
#include "logic/core/ui_textures.h"

#include "host/gpu/libgpu.h"
#include "logic/core/initial_data.h"

namespace KS_EDITION_NS {

namespace {

// Two bytes a pixel: the first rectangle, 64 by 256, takes 32768 bytes.
constexpr std::size_t RectBytes(const RECT& r) { return static_cast<std::size_t>(r.w) * r.h * 2; }

static_assert(RectBytes(UI_TEXTURE_RECTS[0]) + RectBytes(UI_TEXTURE_RECTS[1]) + RectBytes(UI_TEXTURE_RECTS[2]) +
                  RectBytes(UI_TEXTURE_RECTS[3]) ==
              kUiTexturesSize);

template <class Transfer>
void ForEachRect(Transfer transfer) {
  std::size_t at = 0;
  for (const RECT& r : UI_TEXTURE_RECTS) {
    transfer(&r, reinterpret_cast<u32*>(gUiTextures + at));
    at += RectBytes(r);
  }
  DrawSync(0);
}

}  // namespace

void SaveUiTextures() { ForEachRect(StoreImage); }

void UploadUiTextures() { ForEachRect(LoadImage); }

}  // namespace KS_EDITION_NS
