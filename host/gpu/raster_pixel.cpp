/*
 * Per-pixel helpers for the software rasteriser. They choose the accurate or approximate path once
 * from KS_ACCURATE, decode texture-page words, fetch texels from gVram through the texture window
 * and palette, blend semi-transparent colours in two ways, and locate the target memory.
 * PC_PlotPixel combines these steps: it resolves the target, checks bounds, then writes or blends
 * one pixel.
 */
#include "host/gpu/raster_pixel.h"

#include <algorithm>

#include "host/gpu/hires_vram.h"
#include "host/gpu/libgpu.h"
#include "host/gpu/pixel.h"
#include "host/platform/switches.h"

namespace KS_EDITION_NS {

// Reads are relaxed. Threads that race on the first read each store the same value.
std::atomic<s32> gRasterAccurate{-1};

s32 PC_RasterAccurate() {
  s32 v = gRasterAccurate.load(std::memory_order_relaxed);
  if (v < 0) {
    const char* e = ks::EnvValue("KS_ACCURATE");
    // Any value starting with '0' turns the accurate path off. An unset variable or any other
    // value keeps it on.
    v = (e && e[0] == '0') ? 0 : 1;
    gRasterAccurate.store(v, std::memory_order_relaxed);
  }
  return v;
}

// For tpage 0x95: pageX = 5 * 64 = 320, pageY = 0x10 * 16 = 256, mode = (0x95 >> 7) & 3 = 1.
void PC_DecodeTPage(s32 tpage, s32* pageX, s32* pageY, s32* mode) {
  *pageX = (tpage & 0xF) * 64;
  *pageY = (tpage & 0x10) * 16;
  *mode = (tpage >> 7) & 3;
}

u16 PC_FetchTexel(s32 windowMaskX, s32 windowMaskY, s32 windowOffsetX, s32 windowOffsetY, s32 tpage, s32 clut, s32 u,
                  s32 v) {
  s32 pageX, pageY, mode;
  PC_DecodeTPage(tpage, &pageX, &pageY, &mode);
  const u32 paletteX = static_cast<u32>(clut & 0x3F) * 16;
  const u32 paletteRow = static_cast<u32>(clut >> 6) & 0x1FF;
  // The window replaces the masked bits (mask * 8) of u with the offset's bits. With mask 1 and
  // offset 1, u = 5 becomes (5 & ~8) | 8 = 13.
  const u32 wu = (static_cast<u32>(u) & ~static_cast<u32>(windowMaskX * 8)) |
                 static_cast<u32>((windowOffsetX & windowMaskX) * 8);
  const u32 wv = (static_cast<u32>(v) & ~static_cast<u32>(windowMaskY * 8)) |
                 static_cast<u32>((windowOffsetY & windowMaskY) * 8);
  const u32 row = (wv + static_cast<u32>(pageY)) * kVramWidth + static_cast<u32>(pageX);
  const u32 palette = paletteRow * kVramWidth + paletteX;
  switch (mode) {
    // Four 4-bit texels per halfword, low nibble first. For wu = 6, halfword 1 is read and bits
    // 8-11 select one of 16 palette entries.
    case 0: {
      const u32 hw = gVram[(row + wu / 4) & kVramAddressMask];
      return gVram[(palette + ((hw >> ((wu % 4) * 4)) & 0xF)) & kVramAddressMask];
    }
    // Two 8-bit texels per halfword: the low byte for even u, the high byte for odd u. The byte
    // selects one of 256 palette entries.
    case 1: {
      const u32 hw = gVram[(row + wu / 2) & kVramAddressMask];
      return gVram[(palette + ((wu & 1) ? (hw >> 8) : (hw & 0xFF))) & kVramAddressMask];
    }
    default: return gVram[(row + wu) & kVramAddressMask];
  }
}

// An abr outside 0-3 yields 0. keepMask alone decides whether the result's mask bit is set or
// cleared.
u16 PC_BlendPacked(u32 f, u32 b, s32 abr, s32 keepMask) {
  u32 r;
  switch (abr) {
    case 0: r = BlendPackedMode<0>(f, b); break;
    case 1: r = BlendPackedMode<1>(f, b); break;
    case 2: r = BlendPackedMode<2>(f, b); break;
    case 3: r = BlendPackedMode<3>(f, b); break;
    default: return 0;
  }
  return static_cast<u16>(keepMask ? (r | kPixelMask) : (r & kPixelColour));
}

// Example: back red 20 and front red 10 widen to 160 and 80. abr 1 gives 240, which becomes 30.
// abr 2 gives 80, which becomes 10. A negative sum clamps to 0. The mask bit ends up cleared.
void PC_BlendChannels(u16* existing, u32 f, s32 abr) {
  const u32 b = *existing;
  s32 out[3];
  const u32 shifts[3] = {0, 5, 10};
  for (int i = 0; i < 3; i++) {
    const s32 cb = static_cast<s32>((b >> shifts[i]) & 31) << 3;
    const s32 cf = static_cast<s32>((f >> shifts[i]) & 31) << 3;
    s32 c;
    switch (abr) {
      case 0: c = (cb + cf) >> 1; break;
      case 1: c = cb + cf; break;
      case 2: c = cb - cf; break;
      default: c = cb + (cf >> 2); break;
    }
    out[i] = ClampByte(c) >> 3;
  }
  *existing = MakePixel(static_cast<u32>(out[0]), static_cast<u32>(out[1]), static_cast<u32>(out[2]));
}

// At scale 2 the high-resolution target is 2048 x 1024, with a pitch of 2048.
u16* PC_TargetMemory(const RasterTarget* target, s32* pitch, s32* width, s32* height) {
  if (!target->hires) {
    *pitch = *width = kVramWidth;
    *height = kVramHeight;
    return gVram;
  }
  *pitch = *width = kVramWidth * target->scale;
  *height = kVramHeight * target->scale;
  return gHiresVram;
}

void PC_PlotPixel(const RasterTarget* target, s32 x, s32 y, u16 colour, s32 abr, s32 semi, s32 keepMask) {
  s32 pitch, width, height;
  u16* mem = PC_TargetMemory(target, &pitch, &width, &height);
  // Unlike texel fetches, pixels outside the target are dropped, not wrapped. A null memory draws
  // nothing.
  if (!mem || x < 0 || x >= width || y < 0 || y >= height) return;
  u16* p = &mem[static_cast<size_t>(y) * pitch + x];
  if (!semi) {
    *p = colour;
  } else if (PC_RasterAccurate()) {
    *p = PC_BlendPacked(colour | kPixelMask, *p, abr, keepMask);
  } else {
    // On this path keepMask is ignored.
    PC_BlendChannels(p, colour, abr);
  }
}

}  // namespace KS_EDITION_NS
