// TIM images as the game loads them into memory: an 8-byte head (identifier,
// flag word), an optional CLUT block when flag bit 3 is set, then the pixel
// block. ReadTIM only locates the blocks; the caller uploads them.
#include <cstring>

#include "host/gpu/libgpu.h"

namespace KS_EDITION_NS {

namespace {
u32* gTimAddress = nullptr;
// What ReadTIM's rectangle pointers point at; overwritten by the next ReadTIM.
RECT gTimClutRect, gTimImageRect, gTimZeroRect;

constexpr u32 kTimHasClut = 1u << 3;
constexpr u32 kTimBlockHead = 12;
constexpr u32 kTimBlockMax = 131072;

u32 ReadU32(const u8* p) {
  u32 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
}  // namespace

int OpenTIM(u32* address) {
  gTimAddress = address;
  return 0;
}

u32* PC_ParseTimBlock(u32* block, RECT* rectOut, u32** pixelsOut) {
  const u8* b = reinterpret_cast<const u8*>(block);
  const u32 length = ReadU32(b);
  RECT r;
  std::memcpy(&r, b + 4, sizeof r);
  if (length < kTimBlockHead || length > kTimBlockMax || length % 4 != 0) return nullptr;
  if (r.x < 0 || r.y < 0 || r.x >= kVramWidth || r.y >= kVramHeight || r.w <= 0 || r.h <= 0) return nullptr;
  if (r.x + r.w > kVramWidth || r.y + r.h > kVramHeight) return nullptr;
  // The caller uploads w x h pixels from this block: a block too short to hold
  // them is refused rather than letting the upload read past it.
  if (length < kTimBlockHead + static_cast<u32>(r.w) * static_cast<u32>(r.h) * 2) return nullptr;
  *rectOut = r;
  *pixelsOut = reinterpret_cast<u32*>(reinterpret_cast<u8*>(block) + kTimBlockHead);
  return reinterpret_cast<u32*>(reinterpret_cast<u8*>(block) + length);
}

TIM_IMAGE* ReadTIM(TIM_IMAGE* tim) {
  tim->crect = nullptr;
  tim->caddr = nullptr;
  tim->paddr = nullptr;
  tim->mode = 0;
  if (gTimAddress) {
    u8* base = reinterpret_cast<u8*>(gTimAddress);
    tim->mode = ReadU32(base + 4);
    u32* block = reinterpret_cast<u32*>(base + 8);
    u32* pixels = nullptr;
    bool ok = true;
    if (tim->mode & kTimHasClut) {
      block = PC_ParseTimBlock(block, &gTimClutRect, &pixels);
      ok = block != nullptr;
      if (ok) {
        tim->crect = &gTimClutRect;
        tim->caddr = pixels;
      }
    }
    if (ok && PC_ParseTimBlock(block, &gTimImageRect, &pixels)) {
      tim->prect = &gTimImageRect;
      tim->paddr = pixels;
      return tim;
    }
  }
  gTimZeroRect = {};
  tim->prect = &gTimZeroRect;
  return nullptr;
}

}  // namespace KS_EDITION_NS
