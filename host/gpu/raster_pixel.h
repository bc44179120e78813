// The per-pixel end of the rasteriser: texel fetch through texture pages,
// windows and palettes; the four blend modes; writing one pixel into a target.
#pragma once

#include <atomic>

#include "base/edition.h"
#include "host/gpu/gpu_types.h"

namespace KS_EDITION_NS {

// KS_ACCURATE of this edition: -1 until read, then 1 (unset, or not starting
// with "0") or 0. Read before any worker thread starts.
extern std::atomic<s32> gRasterAccurate;
s32 PC_RasterAccurate();

// Page origin in halfwords and rows, and colour mode (0 4-bit, 1 8-bit, 2/3 15-bit).
void PC_DecodeTPage(s32 tpage, s32* pageX, s32* pageY, s32* mode);

// The texel exactly as stored (bit 15 included). Reads whose column passes
// the end of a row continue on the next row; the address wraps at the end of
// video memory, so no read leaves it.
u16 PC_FetchTexel(s32 windowMaskX, s32 windowMaskY, s32 windowOffsetX, s32 windowOffsetY, s32 tpage, s32 clut, s32 u,
                  s32 v);

// Blend of the accurate path, all channels at once; F has bit 15 set.
u16 PC_BlendPacked(u32 f, u32 b, s32 abr, s32 keepMask);
// Blend of the simple path, channel by channel, in place; bit 15 becomes 0.
void PC_BlendChannels(u16* existing, u32 f, s32 abr);

// Writes or blends one pixel at target pixel (x, y); outside the target's
// memory nothing happens.
void PC_PlotPixel(const RasterTarget* target, s32 x, s32 y, u16 colour, s32 abr, s32 semi, s32 keepMask);

// The target's memory: first pixel, row pitch, width and height in pixels;
// null when the high-resolution memory does not exist.
u16* PC_TargetMemory(const RasterTarget* target, s32* pitch, s32* width, s32* height);

inline constexpr u32 kVramAddressMask = 1024 * 512 - 1;

// PC_BlendPacked with the mode known at compile time (the span loops use it).
template <int Abr>
inline u32 BlendPackedMode(u32 f, u32 b) {
  if constexpr (Abr == 0) {
    const u32 bb = b | 0x8000;
    return ((f + bb) - ((f ^ bb) & 0x0421)) >> 1;
  } else if constexpr (Abr == 1 || Abr == 3) {
    if constexpr (Abr == 3) f = ((f >> 2) & 0x1CE7) | 0x8000;
    const u32 bb = b & 0x7FFF;
    const u32 s = bb + f;
    const u32 c = (s - ((bb ^ f) & 0x8421)) & 0x8420;  // carry out of each channel
    return (s - c) | (c - (c >> 5));                   // a carried channel saturates
  } else {
    const u32 bb = b | 0x8000, ff = f & 0x7FFF;
    const u32 d = bb - ff + 0x108420;
    const u32 c = (d - ((bb ^ ff) & 0x108420)) & 0x108420;  // channels that did not borrow
    return (d - c) & (c - (c >> 5));                        // a borrowing channel becomes 0
  }
}

}  // namespace KS_EDITION_NS
