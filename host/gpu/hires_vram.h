// The high-resolution copy of video memory and the internal scale.
#pragma once

#include "editions/edition.h"
#include "logic/core/types.h"

namespace KS_EDITION_NS {

// 4096 x 2048 pixels once allocated; at scale s used with a row pitch of 1024 s.
extern u16* gHiresVram;

// The internal scale 1..4 of this edition.
s32 PC_GetInternalScale();
// The window start-up hands KS_INTERNAL_SCALE over; clamped to 1..4.
void PC_SetInternalScale(int scale);
// Allocates the high-resolution memory when it is needed and missing.
void PC_HiresEnsure();
// 1 when the high-resolution memory is in use.
int PC_HiresActive();
// Copies a rectangle of gVram (native coordinates) into the high-resolution memory.
void PC_HiresMirrorRect(int x, int y, int w, int h);
// ClearImage's fill: one colour over a rectangle of gVram, then mirrored.
void PC_VramFill(int x, int y, int w, int h, int r, int g, int b);
// Presents the display rectangle (native coordinates) from the high-resolution memory.
void PC_PresentHires(int x, int y, int w, int h);

}  // namespace KS_EDITION_NS
