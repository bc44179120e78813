// Shared by the GPU tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "base/edition.h"
#include "host/gpu/gpu_types.h"
#include "host/gpu/hires_vram.h"
#include "host/gpu/libgpu.h"

// INSTANTIATE_TEST_SUITE_P pastes its suite argument without expanding it;
// this expands KS_EDITION_NAME(...) first.
#define KS_INSTANTIATE_TEST_SUITE_P(prefix, suite, ...) INSTANTIATE_TEST_SUITE_P(prefix, suite, __VA_ARGS__)

namespace KS_EDITION_NS {
namespace gputest {

// A native target over the whole video memory unless told otherwise.
inline RasterTarget Native(s32 clipX = 0, s32 clipY = 0, s32 clipW = kVramWidth, s32 clipH = kVramHeight,
                           s32 offsetX = 0, s32 offsetY = 0) {
  return {clipX, clipY, clipW, clipH, offsetX, offsetY, 0, 0, 0, 0, 0, 0, 1};
}

inline RasterTarget Hires(s32 scale) {
  RasterTarget t = Native();
  t.hires = 1;
  t.scale = scale;
  return t;
}

// Gives the high-resolution memory a zeroed test block for the test's lifetime.
struct HiresBlock {
  std::vector<u16> pixels = std::vector<u16>(4096 * 2048);
  HiresBlock() { gHiresVram = pixels.data(); }
  ~HiresBlock() { gHiresVram = nullptr; }
  u16 At(s32 scale, s32 x, s32 y) const { return pixels[static_cast<size_t>(y) * 1024 * scale + x]; }
};

inline RECT Rect(int x, int y, int w, int h) {
  return {static_cast<s16>(x), static_cast<s16>(y), static_cast<s16>(w), static_cast<s16>(h)};
}

inline u16& Vram(int x, int y) { return gVram[y * kVramWidth + x]; }

}  // namespace gputest
}  // namespace KS_EDITION_NS
