// The console's 16-bit pixel: red in bits 0-4, green 5-9, blue 10-14 (five
// bits each), bit 15 the mask bit. In a texel the mask bit marks the texel as
// semi-transparent and the value 0 is transparent. Video memory, uploads,
// textures, palettes, dumps and the present all use this one format.
#pragma once

#include "base/types.h"

inline constexpr u16 kPixelMask = 0x8000;    // bit 15
inline constexpr u16 kPixelColour = 0x7FFF;  // the three channels

constexpr u32 PixelRed(u32 p) { return p & 31; }
constexpr u32 PixelGreen(u32 p) { return (p >> 5) & 31; }
constexpr u32 PixelBlue(u32 p) { return (p >> 10) & 31; }

// Builds a pixel from three 5-bit channels (mask bit clear).
constexpr u16 MakePixel(u32 r5, u32 g5, u32 b5) {
  return static_cast<u16>((r5 & 31) | ((g5 & 31) << 5) | ((b5 & 31) << 10));
}

constexpr s32 ClampByte(s32 c) { return c < 0 ? 0 : (c > 255 ? 255 : c); }

// An 8-bit colour reduced to a pixel: each channel clamped to 0..255 and cut
// to its top five bits; mask bit clear (fills, clears, flat primitives).
constexpr u16 PixelFromRgb8(s32 r, s32 g, s32 b) {
  return MakePixel(static_cast<u32>(ClampByte(r)) >> 3, static_cast<u32>(ClampByte(g)) >> 3,
                   static_cast<u32>(ClampByte(b)) >> 3);
}

// A pixel's channels widened to 8 bits as c << 3 (0..248, no low-bit fill):
// the form the video-memory dumps write.
inline void PC_Rgb555Split(u32 pixel, s32* r, s32* g, s32* b) {
  *r = static_cast<s32>(PixelRed(pixel) << 3);
  *g = static_cast<s32>(PixelGreen(pixel) << 3);
  *b = static_cast<s32>(PixelBlue(pixel) << 3);
}
