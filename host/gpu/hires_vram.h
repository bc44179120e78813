// The high-resolution copy of video memory and the internal scale.
#pragma once

#include <cstddef>

#include "base/edition.h"
#include "base/types.h"

namespace KS_EDITION_NS {

// 4096 x 2048 pixels once allocated (enough for scale 4), never freed; at
// scale s used with a row pitch of 1024 s. Native pixel (x, y) is the s x s
// block whose top-left pixel is (x s, y s).
extern u16* gHiresVram;
inline constexpr int kHiresMaxScale = 4;
inline constexpr size_t kHiresPixels = size_t{1024} * kHiresMaxScale * 512 * kHiresMaxScale;

// The internal scale 1..4 of this edition; -1 until first read.
extern s32 gInternalScale;

// The internal scale, reading KS_INTERNAL_SCALE on first use.
s32 PC_GetInternalScale();
// KS_INTERNAL_SCALE, 1..4 (1 when unset or not such a number), read once:
// the scale a run starts at and a replay draws at.
s32 PC_InternalScaleSetting();
// Changes the scale at run time (clamped to 1..4); a change that puts the
// high-resolution memory in use clears it.
void PC_SetInternalScale(int n);
// Allocates the high-resolution memory when it is needed and missing.
void PC_HiresEnsure();
// 1 when the high-resolution memory is in use.
int PC_HiresActive();

u16* PC_GetVram();
// gVram and its size in bytes.
u16* PC_GetVramBuffer(size_t* size);
// The high-resolution memory and its size in use (s x s MiB) at a scale above
// 1; null and 0 otherwise.
u16* PC_GetHiresVram(size_t* size);

// Copies a rectangle of gVram (native coordinates) into the high-resolution memory.
void PC_HiresMirrorRect(int x, int y, int w, int h);
// ClearImage's fill: one colour over a rectangle of gVram, then mirrored.
void PC_VramFill(int x, int y, int w, int h, int r, int g, int b);
// Presents the display rectangle (native coordinates) from the high-resolution memory.
void PC_PresentHires(int x, int y, int w, int h);
// Writes a rectangle of the high-resolution memory (high-resolution coordinates) as a PPM file.
// 1 when it wrote (or tried to write) a file, 0 when the rectangle holds no pixel of the memory.
int PC_HiresDump(int index, int x, int y, int w, int h);

}  // namespace KS_EDITION_NS
