// The interface textures: four rectangles of video memory that screens which
// overwrite that memory save first, and that are uploaded again afterwards.
#pragma once

#include "base/edition.h"
#include "host/gpu/gpu_types.h"

namespace KS_EDITION_NS {

// The four rectangles, in their order inside gUiTextures.
inline constexpr RECT UI_TEXTURE_RECTS[4] = {
    {512, 256, 64, 256}, {576, 384, 64, 128}, {896, 352, 60, 144}, {960, 352, 60, 144}};

// Video memory into gUiTextures.
void SaveUiTextures();
// gUiTextures into video memory.
void UploadUiTextures();

}  // namespace KS_EDITION_NS
