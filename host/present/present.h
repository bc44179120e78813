// Frame presentation: the finished frame's displayed rectangle to the window.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// memory: console pixels, stride pixels per row, rows rows; (x, y, w, h) the
// rectangle to show, inside the memory.
void PresentFrame(const u16* memory, s32 stride, s32 rows, s32 x, s32 y, s32 w, s32 h);

// Shows `frame15` (console pixels, width x height, rows top first) instead of
// video memory until another frame is set; null clears it.
void PC_SetMovieFrame15(const u16* frame15, s32 width, s32 height);

}  // namespace KS_EDITION_NS
