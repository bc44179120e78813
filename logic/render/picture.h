// Full-screen pictures: loading one from the disc and the background object
// that shows it; and the sliced picture decoder's busy flag.
// Defaults until the picture loaders are built.
#pragma once

#include "editions/edition.h"
#include "logic/core/game_object.h"

namespace KS_EDITION_NS {

inline constexpr u16 KIND_BACKGROUND_PICTURE = 387;

extern u32 gDecoderBusy;  // 1 while the sliced picture decoder works

// Loads disc file `file` and uploads its picture and palette; returns when done.
void LoadImageFile(int file);
// Kind 387: shows the last loaded background picture every frame until freed.
void RunBackgroundPicture(GameObject* o);

}  // namespace KS_EDITION_NS
